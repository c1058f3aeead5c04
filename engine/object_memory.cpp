// Object memory: size classes carved from huge-page blocks. See object_memory.h.
#include "engine/object_memory.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Kestrune::Engine::ObjectMemory {

namespace {

constexpr std::size_t kSmallStep = 16;  // the general heap's alignment on x86-64 and arm64
constexpr std::size_t kLineStep = 64;   // for types aligned to a cache line (or to 32 bytes)
constexpr std::size_t kSmallClasses = kLargest / kSmallStep;
constexpr std::size_t kLineClasses = kLargest / kLineStep;

struct FreePiece {
    FreePiece* next;
};

// Taken and given back in a few instructions when no other thread holds it, which is nearly
// always (objects are made on the game's thread): a pthread mutex costs several times that, and
// instantiating a template makes dozens of pieces.
class SpinLock {
public:
    void lock() {
        while (held_.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { held_.clear(std::memory_order_release); }

private:
    std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};

struct State {
    SpinLock mutex;
    std::array<FreePiece*, kSmallClasses> small{};
    std::array<FreePiece*, kLineClasses> lines{};
    char* next = nullptr;  // the unused rest of the newest block
    char* end = nullptr;
    std::size_t blocks = 0;
};

State& TheState() {
    // Never destroyed: objects may still be freed while statics are torn down at exit.
    static State* state = new State;
    return *state;
}

bool Served(std::size_t bytes, std::size_t alignment) {
    return kInBlocks && bytes > 0 && bytes <= kLargest && alignment <= kLineStep;
}

// The class list and the size of the pieces it holds.
FreePiece*& ClassOf(State& s, std::size_t bytes, std::size_t alignment, std::size_t& pieceBytes) {
    if (alignment > kSmallStep) {
        const std::size_t k = (bytes + kLineStep - 1) / kLineStep;
        pieceBytes = k * kLineStep;
        return s.lines[k - 1];
    }
    const std::size_t k = (bytes + kSmallStep - 1) / kSmallStep;
    pieceBytes = k * kSmallStep;
    return s.small[k - 1];
}

// `bytes` (a multiple of kBlockBytes) on a kBlockBytes boundary, asking for huge pages.
char* MapHuge(std::size_t bytes) {
#if defined(__linux__)
    // A block more, then the ends cut off: memory on a 2 MiB boundary can be huge pages.
    void* raw =
        mmap(nullptr, bytes + kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kBlockBytes - 1) & ~(std::uintptr_t{kBlockBytes} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + bytes, rawEnd = start + bytes + kBlockBytes;
    if (rawEnd > tail) munmap(reinterpret_cast<void*>(tail), rawEnd - tail);
    char* block = reinterpret_cast<char*>(aligned);
    madvise(block, bytes, MADV_HUGEPAGE);  // a hint: without huge pages it works the same
    return block;
#else
    void* block = std::aligned_alloc(kBlockBytes, bytes);
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<char*>(block);
#endif
}

// A large array takes whole blocks: a shorter tail would take small pages, and miss as before.
std::size_t WholeBlocks(std::size_t bytes) {
    return (bytes + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
}

char* NewBlock() {
    return MapHuge(kBlockBytes);
}

}  // namespace

void* Allocate(std::size_t bytes, std::size_t alignment) {
    if (!Served(bytes, alignment)) {
        if (alignment > alignof(std::max_align_t)) return ::operator new (bytes, std::align_val_t{alignment});
        return ::operator new(bytes);
    }
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    std::size_t pieceBytes = 0;
    FreePiece*& list = ClassOf(s, bytes, alignment, pieceBytes);
    if (FreePiece* piece = list) {
        list = piece->next;
        return piece;
    }
    const std::size_t step = alignment > kSmallStep ? kLineStep : kSmallStep;
    auto at = reinterpret_cast<std::uintptr_t>(s.next);
    at = (at + step - 1) & ~(std::uintptr_t{step} - 1);
    if (s.next == nullptr || at + pieceBytes > reinterpret_cast<std::uintptr_t>(s.end)) {
        char* block = NewBlock();
        ++s.blocks;
        s.end = block + kBlockBytes;
        at = reinterpret_cast<std::uintptr_t>(block);
    }
    s.next = reinterpret_cast<char*>(at + pieceBytes);
    return reinterpret_cast<void*>(at);
}

void Free(void* piece, std::size_t bytes, std::size_t alignment) noexcept {
    if (piece == nullptr) return;
    if (!Served(bytes, alignment)) {
        if (alignment > alignof(std::max_align_t)) {
            ::operator delete (piece, bytes, std::align_val_t{alignment});
        } else {
            ::operator delete(piece, bytes);
        }
        return;
    }
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    std::size_t pieceBytes = 0;
    FreePiece*& list = ClassOf(s, bytes, alignment, pieceBytes);
    auto* freed = static_cast<FreePiece*>(piece);
    freed->next = list;
    list = freed;
}

namespace {

// Whether an array of this size takes a mapping of its own (alignments up to a block's are met by
// the mapping itself); any other comes from the general heap.
bool OwnMapping(std::size_t bytes, std::size_t alignment) {
    return kInBlocks && bytes >= kLargeArray && alignment <= kBlockBytes;
}

}  // namespace

void* AllocateArray(std::size_t bytes, std::size_t alignment) {
    if (OwnMapping(bytes, alignment)) return MapHuge(WholeBlocks(bytes));
    if (alignment > alignof(std::max_align_t)) return ::operator new (bytes, std::align_val_t{alignment});
    return ::operator new(bytes);
}

void FreeArray(void* array, std::size_t bytes, std::size_t alignment) noexcept {
    if (array == nullptr) return;
    if (OwnMapping(bytes, alignment)) {
#if defined(__linux__)
        munmap(array, WholeBlocks(bytes));
#else
        std::free(array);
#endif
    } else if (alignment > alignof(std::max_align_t)) {
        ::operator delete (array, bytes, std::align_val_t{alignment});
    } else {
        ::operator delete(array, bytes);
    }
}

std::size_t BlocksInUse() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.blocks;
}

}  // namespace Kestrune::Engine::ObjectMemory
