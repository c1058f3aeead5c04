// Object memory: pieces are aligned as asked, never overlap, are reused by their own size class,
// and the objects and components of a world are made in it; the containers over it and over the
// large-array mappings keep their contents as they grow.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/game_object.h"
#include "engine/object_memory.h"
#include "engine/world.h"

namespace Kestrune::Engine {
namespace {

bool AlignedTo(const void* p, size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

TEST(ObjectMemory, PiecesAreAlignedAndDisjointAndFreedOnesComeBackInTheirOwnClass) {
    struct Case {
        size_t bytes, alignment;
    };
    // Small and line-aligned classes, their edges, and requests the general heap serves.
    const Case cases[] = {{1, 16},
                          {16, 16},
                          {17, 16},
                          {200, 16},
                          {ObjectMemory::kLargest, 16},
                          {8, 64},
                          {64, 64},
                          {65, 64},
                          {300, 32},
                          {ObjectMemory::kLargest, 64},
                          {ObjectMemory::kLargest + 1, 16},
                          {5000, 64},
                          {100, 128}};
    struct Made {
        unsigned char* p;
        Case c;
        unsigned char fill;
    };
    std::vector<Made> made;
    unsigned char fill = 1;
    for (int round = 0; round < 50; ++round) {
        for (const Case& c : cases) {
            auto* p = static_cast<unsigned char*>(ObjectMemory::Allocate(c.bytes, c.alignment));
            ASSERT_TRUE(AlignedTo(p, c.alignment)) << c.bytes << " bytes aligned to " << c.alignment;
            std::memset(p, fill, c.bytes);
            made.push_back({p, c, fill++});
        }
    }
    // Every piece still holds its own bytes: none was handed out twice or overlaps another.
    for (const Made& m : made) {
        for (size_t i = 0; i < m.c.bytes; ++i)
            ASSERT_EQ(m.p[i], m.fill) << m.c.bytes << " bytes, byte " << i;
    }
    // A freed piece is the next one of its class; another class does not get it. (Sanitizer
    // builds take every piece from the general heap, which promises no such order.)
    const Made& some = made[3];  // 200 bytes, 16-aligned
    ObjectMemory::Free(some.p, some.c.bytes, some.c.alignment);
    void* otherClass = ObjectMemory::Allocate(64, 64);
    void* sameClass = ObjectMemory::Allocate(193, 16);  // rounds to the same 208-byte class
    if (ObjectMemory::kInBlocks) {
        EXPECT_NE(otherClass, some.p);
        EXPECT_EQ(sameClass, some.p);
    }
    ObjectMemory::Free(otherClass, 64, 64);
    for (const Made& m : made) {
        if (&m != &some) ObjectMemory::Free(m.p, m.c.bytes, m.c.alignment);
    }
    ObjectMemory::Free(sameClass, 193, 16);
}

TEST(ObjectMemory, ObjectsAndComponentsOfAWorldAreMadeThereAlignedToTheirType) {
    struct alignas(64) Wide : Component {
        char bytes[100];
    };
    struct Narrow : Component {
        int value = 7;
    };
    World world;
    constexpr int kObjects = 5000;  // several megabytes of objects and components: more than a block
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = world.CreateObject("piece");
        EXPECT_TRUE(AlignedTo(go, alignof(GameObject)));
        auto* wide = go->AddComponent<Wide>();
        auto* narrow = go->AddComponent<Narrow>();
        EXPECT_TRUE(AlignedTo(wide, 64));
        EXPECT_TRUE(AlignedTo(narrow, alignof(Narrow)));
        EXPECT_EQ(narrow->value, 7);
        if (i % 3 == 0) world.Destroy(go);  // freed at the end of the frame, reused by later ones
        if (i % 10 == 0) world.Frame(0.02);
    }
    world.Frame(0.02);
    EXPECT_EQ(world.FindObjectsOfType<Narrow>().size(), static_cast<size_t>(kObjects - (kObjects + 2) / 3));

    // Made in object memory, whatever earlier code left on its free lists (a count of new blocks
    // would depend on that): a destroyed object's and component's pieces are the next ones their
    // classes hand out.
    GameObject* last = world.CreateObject("last");
    Wide* wide = last->AddComponent<Wide>();
    world.Destroy(last);
    world.Frame(0.02);
    if (ObjectMemory::kInBlocks) {
        void* component = ObjectMemory::Allocate(sizeof(Wide), alignof(Wide));
        void* object = ObjectMemory::Allocate(sizeof(GameObject), alignof(GameObject));
        EXPECT_EQ(component, static_cast<void*>(wide)) << "the component came from the general heap";
        EXPECT_EQ(object, static_cast<void*>(last)) << "the object came from the general heap";
        ObjectMemory::Free(object, sizeof(GameObject), alignof(GameObject));
        ObjectMemory::Free(component, sizeof(Wide), alignof(Wide));
    }
}

TEST(ObjectMemory, ContainersOverObjectMemoryAndLargeArraysKeepTheirContentsAsTheyGrow) {
    struct alignas(32) Wide {
        uint64_t value;
        char pad[24];
    };
    ObjectVector<uint32_t> small;
    std::vector<Wide, LargeArrayAllocator<Wide>> large;
    // Past kLargeArray: the large array moves from the general heap to mappings of its own and
    // from one mapping to a larger one, each time copied and the old one given back.
    const size_t n = 3 * ObjectMemory::kLargeArray / sizeof(Wide);
    for (size_t i = 0; i < n; ++i) {
        if (i < 5000) small.push_back(static_cast<uint32_t>(i * 7));
        large.push_back({i * 3, {}});
        ASSERT_TRUE(AlignedTo(large.data(), alignof(Wide))) << i;
    }
    for (size_t i = 0; i < small.size(); ++i)
        ASSERT_EQ(small[i], i * 7) << i;
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(large[i].value, i * 3) << i;
    if (ObjectMemory::kInBlocks) {
        EXPECT_TRUE(AlignedTo(large.data(), ObjectMemory::kBlockBytes)) << "a large array starts a huge page";
    }
    large.clear();
    large.shrink_to_fit();  // gives the mapping back
    EXPECT_TRUE(large.empty());
}

}  // namespace
}  // namespace Kestrune::Engine
