// Where game objects and components live. A battle visits tens of thousands of them every step,
// through pointers, so what costs is the memory system: each visit reads a few cache lines of a
// few objects, and with the general heap's 4 KiB pages nearly every one of those reads also
// misses the address translation cache. Objects and components, and the small buffers they keep
// (ObjectVector below: an object's component and child lists, a trail's points), are therefore
// carved from 2 MiB blocks that ask the kernel for huge pages (one translation entry per block),
// next to each other in the order they are made (a unit's object, its components and its
// children are made together, and are visited together), without the general heap's
// per-allocation header.
//
// Memory is kept per size class (16-byte steps, 64-byte steps for cache-line-aligned types, up
// to kLargest bytes): a freed piece goes on its class's free list and is the next one that class
// hands out; blocks are never given back (a level's objects are made again by the next level).
// Larger or more strictly aligned requests go to the general heap. Safe to call from any thread.
//
// Sanitizer builds use the general heap throughout, so that use after free and leaks of objects
// and components are still caught.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace Kestrune::Engine {

namespace ObjectMemory {

// Whether pieces come from the blocks (false in sanitizer builds: the general heap serves all).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kInBlocks = false;
#else
inline constexpr bool kInBlocks = true;
#endif
inline constexpr std::size_t kLargest = 2048;         // bytes; larger pieces come from the general heap
inline constexpr std::size_t kBlockBytes = 2u << 20;  // one huge page

// `bytes` of memory aligned to `alignment` (a power of two); throws std::bad_alloc when out of
// memory, like operator new.
void* Allocate(std::size_t bytes, std::size_t alignment);
// Gives back a piece from Allocate, with the same size and alignment.
void Free(void* piece, std::size_t bytes, std::size_t alignment) noexcept;

// Blocks taken from the system so far (for the memory figures of benchmarks and tests).
std::size_t BlocksInUse();

// Memory for a large array read all over every frame (the object table, the physics tables): from
// kLargeArray bytes up, whole huge pages of its own, given back to the system when freed; below,
// the general heap.
inline constexpr std::size_t kLargeArray = 1u << 20;
void* AllocateArray(std::size_t bytes, std::size_t alignment);
void FreeArray(void* array, std::size_t bytes, std::size_t alignment) noexcept;

// Where a standard allocator below takes its memory from: pieces of object memory, or large arrays.
struct Pieces {
    static void* Get(std::size_t bytes, std::size_t alignment) { return Allocate(bytes, alignment); }
    static void Put(void* p, std::size_t bytes, std::size_t alignment) noexcept { Free(p, bytes, alignment); }
};
struct Arrays {
    static void* Get(std::size_t bytes, std::size_t alignment) { return AllocateArray(bytes, alignment); }
    static void Put(void* p, std::size_t bytes, std::size_t alignment) noexcept {
        FreeArray(p, bytes, alignment);
    }
};

}  // namespace ObjectMemory

// A standard allocator over one of the sources above (stateless: any two are equal).
template <class T, class Source>
struct SourceAllocator {
    using value_type = T;
    SourceAllocator() = default;
    template <class U>
    SourceAllocator(const SourceAllocator<U, Source>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Source::Get(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Source::Put(p, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const SourceAllocator<U, Source>&) const noexcept {
        return true;
    }
};

// For the buffers a component keeps and works through every frame (a trail's points, a burst's
// particles): they then lie on the huge pages of the objects instead of all over the general
// heap, and a freed buffer is the next one of its size.
template <class T>
using ObjectAllocator = SourceAllocator<T, ObjectMemory::Pieces>;
template <class T>
using ObjectVector = std::vector<T, ObjectAllocator<T>>;

// For a table that grows large and is read at random (ObjectMemory::AllocateArray).
template <class T>
using LargeArrayAllocator = SourceAllocator<T, ObjectMemory::Arrays>;

// A base whose derived types, whatever their size and alignment, are made in object memory by
// new and make_unique (GameObject and Component derive from it). Empty: it adds no bytes.
struct InObjectMemory {
    static void* operator new(std::size_t bytes) {
        return ObjectMemory::Allocate(bytes, alignof(std::max_align_t));
    }
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return ObjectMemory::Allocate(bytes, static_cast<std::size_t>(alignment));
    }
    static void operator delete(void* piece, std::size_t bytes) noexcept {
        ObjectMemory::Free(piece, bytes, alignof(std::max_align_t));
    }
    static void operator delete(void* piece, std::size_t bytes, std::align_val_t alignment) noexcept {
        ObjectMemory::Free(piece, bytes, static_cast<std::size_t>(alignment));
    }
};

}  // namespace Kestrune::Engine
