// PhysicsWorld: the world's physics, a subsystem stepped after FixedUpdate (frame phase 3). Each
// step it moves rigid bodies by their velocities, finds every overlapping collider pair through a
// broad phase and exact shape tests, and sends OnTriggerEnter / OnTriggerExit. Ray casts see the
// colliders where they are now. Obtain it with World::Get<PhysicsWorld>().
//
// Rules:
// - A pair reports when at least one collider is a trigger and at least one of them has a rigid
//   body (on its own object or an ancestor). Colliders of the same object or the same body never
//   pair. Enter is sent the step two volumes start to overlap (touching counts), exit the step
//   they stop; a pair that stops qualifying (trigger flag cleared, body removed) also exits.
// - Disabling or destroying a collider, or switching its object off, drops its pairs silently.
// - Events go to every component of each collider's object, disabled ones too (so a handler can
//   switch a behaviour on in response), each through the world's guarded dispatch; a component
//   whose type does not override the hook (its default is empty) is skipped, unseen. Exits are sent
//   before enters. A handler may switch colliders and objects off, destroy and create objects: an
//   event whose collider went away meanwhile is not sent, and a destroyed object gets nothing more.
// - A collider with a zero, negative or non-finite size, or a non-finite position, is left out with
//   one warning naming its object (its pairs end without an exit, as if switched off); a body with
//   a non-finite velocity is not moved, likewise. A zero scale is fine: the shape shrinks to a point.
// - Cost: the grid holds each collider in the cell of its centre, cells as wide as the widest
//   ordinary collider; colliders far wider than the mean (a ground-wide volume) are tested against
//   all others. Ray casts test the bounds of every collider, then the exact shape. The grid's
//   four-lane kernels run as SSE2 or as portable code (VectorLanes), with the same pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/ray.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes.h"
#include "engine/subsystem.h"

namespace Kestrune::Engine {

class World;

enum class BroadPhase {
    Grid,      // uniform grid over the ground plane (X, Z): near-linear; the default
    AllPairs,  // every pair tested: quadratic, kept to measure the grid against
};

// The form of the grid's four-lane kernels (engine/physics/wide_float.h); both find the same pairs.
enum class VectorLanes {
    Sse,       // SSE2 intrinsics: the default on x86-64
    Portable,  // four floats and loops: the default with KESTRUNE_PORTABLE_SIMD=1 or without SSE2
};

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float fixedDeltaTime) override;
    void OnObjectFreed(GameObject& object) override;

    // Nearest collider (triggers included) on a layer in `layerMask` that the ray enters within
    // maxDistance metres; a collider the ray starts inside is not hit. The direction need not be
    // unit length. A zero or non-finite direction, or a non-finite origin, logs one warning and
    // hits nothing; a negative length hits nothing.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 uint32_t layerMask = kAllLayers);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, uint32_t layerMask = kAllLayers) {
        return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
    }

    BroadPhase broadPhase() const { return broadPhase_; }
    void SetBroadPhase(BroadPhase b) { broadPhase_ = b; }
    // Grid cell edge, metres; 0 (the default) picks, every step, the width of the widest collider
    // not far above the mean width. Colliders wider than a cell are tested against all others.
    float cellSize() const { return cellSize_; }
    void SetCellSize(float metres);
    // A build without SSE2 runs the portable form for either value.
    VectorLanes vectorLanes() const { return vectorLanes_; }
    void SetVectorLanes(VectorLanes lanes) { vectorLanes_ = lanes; }

    size_t colliderCount() const { return proxies_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    // Pairs that overlapped and qualified at the last step.
    size_t overlappingPairs() const { return previous_.size(); }

    // Called by Collider and RigidBody when they are switched on and off.
    void Register(Collider& c);
    // A registered collider's trigger flag or sizes changed (its setters call these).
    void NoteTrigger(const Collider& c);
    void NoteShapeChanged(const Collider& c);
    void Unregister(Collider& c);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b);

    static constexpr float kInfinity = 3.4e38f;

private:
    // The tables a step reads by proxy, handle and object, and the grid: on huge pages of their
    // own once large (LargeArrayAllocator), so that the reads at random do not miss the address
    // translation cache as well.
    template <class T>
    using Table = std::vector<T, LargeArrayAllocator<T>>;

    struct Proxy {
        Collider* collider;
        GameObject* object;  // the collider's object (fixed for a component's life)
        // The frame's scaled axes atOrigin was made from: with the two pointers, all that a
        // refresh of a collider that only moved reads here.
        glm::vec3 axes[3]{};
        int32_t handle;
        bool warned = false;
        // The shape as if the object's frame had its origin at the world origin: a body that
        // only moves gets its world shape by one translation, the same arithmetic as a full
        // refresh, so the result does not depend on which path made it. ShapeOf places it.
        WorldShape atOrigin;
    };
    // What moving a proxy reads and writes every step, in one cache line: the rest of Proxy is
    // read only when its size, rotation or scale change.
    struct alignas(64) Motion {
        uint32_t transformVersion = 0;
        bool shapeChanged = true;  // the collider's sizes changed since the shape was made (or it never was)
        glm::vec3 origin{0.0f};    // the frame's origin in the world
        glm::vec3 a{0.0f}, b{0.0f};  // atOrigin's a and b
        float radius = 0.0f;         // atOrigin's radius
        ColliderShape kind = ColliderShape::Sphere;
    };
    // What the broad phase, the pair rule and the exact test of upright round shapes read of a
    // proxy: one cache line, copied into grid order so that the pair loops read memory forward
    // and never the larger shape data or the objects.
    struct alignas(64) Broad {
        Aabb box;
        // Upright sphere or capsule (its segment vertical or a point): ground centre, the
        // segment's height range and the radius, all that its exact test needs.
        float cx = 0.0f, cz = 0.0f, y0 = 0.0f, y1 = 0.0f, r = 0.0f;
        uint32_t objectIndex = 0;  // the collider's object (object table index)
        uint32_t bodyOwner = 0;    // object table index of the body it moves with, 0 for none
        int32_t handle = -1;
        uint32_t proxy = 0;  // its index in proxies_
        bool valid = false;
        bool trigger = false;
        bool round = false;  // the fields above describe its shape exactly
    };
    // What the grid's pair loops read of a proxy, half a cache line, copied in cell order. With
    // kEntryRound the shape fields are Broad's upright description (its bounds follow from them
    // exactly); any other proxy has centre (0, 0) and an endless radius, and is tested through
    // its Broad.
    struct Entry {
        float cx, cz, y0, y1, r;
        int32_t handle;
        uint32_t bodyOwner;
        uint32_t flags;  // kEntryTrigger | kEntryRound
    };
    static constexpr uint32_t kEntryTrigger = 1, kEntryRound = 2;
    static constexpr size_t kEntryPadding = 4;  // unused entries after the grid's last
    struct Event {
        int32_t handleA, handleB;
        bool enter;
    };

    void Integrate(float dt);
    // Moves body i by its velocities over dt and refreshes its collider when it is a root body.
    void IntegrateBody(size_t i, float dt);
    // Asks for what Integrate will read of the bodies a few places after i.
    void ReadAheadBodies(size_t i) const;
    // True when the body's velocities are finite numbers; else warns once (until they are again).
    static bool MovesFinitely(RigidBody& body);
    void RefreshProxy(size_t i);
    // RefreshProxy, then the body the proxy moves with (found by walking up from its object, or
    // given when known). Its trigger flag is kept by Register and NoteTrigger.
    void RefreshFully(size_t i);
    void RefreshFully(size_t i, uint32_t bodyOwner);
    // The body of a proxy whose shape is current, and its step of refresh.
    void NoteRefreshed(size_t i, uint32_t bodyOwner);
    void RefreshAll();
    void FindPairsAllPairs();
    // The grid, stage by stage (physics_world_pairs.cpp): the cell size, each proxy's cell, the
    // entries sorted into cell order, one of three sweeps over them (templates over a form of
    // wide_float.h), then the large proxies against everything.
    struct GridExtent {
        uint64_t rows = 0;     // cell rows that hold a proxy, 0 when none is in the grid
        uint64_t rowStep = 1;  // cells from one row to the next: the width in cells plus one
    };
    void FindPairsGrid();
    float AutomaticCellSize() const;
    GridExtent PlaceInGrid(float cell);
    uint64_t SortIntoCells(const GridExtent& grid, bool dense);
    uint64_t SortByCounting(const GridExtent& grid);
    void SortByRadix();
    template <class Lanes>
    size_t SweepCells(bool crowded, bool dense, uint64_t rowStep, size_t count);
    template <class Lanes>
    size_t SweepCrowded(uint64_t rowStep, size_t count);
    template <class Lanes>
    size_t NoteNearPairs(uint64_t rowStep);
    template <class Lanes>
    size_t KeepMeetingPairs(size_t noted, size_t count);
    template <class Lanes>
    size_t MeetFour(const Entry* cells, const uint64_t* nearPairs, uint64_t* list, size_t kept) const;
    template <class Lanes>
    size_t SweepCounted(uint64_t rowStep, size_t count);
    template <class Lanes>
    size_t SweepSparse(uint64_t rowStep, size_t count);
    void MeetLargeProxies();
    static Entry EntryOf(const Broad& b);
    template <class Lanes>
    static bool RoundsMeet(const Entry& e, const Entry& f);
    bool ShapesMeet(const Entry& e, const Entry& f) const;
    template <class Lanes>
    bool EntriesMeet(const Entry& e, const Entry& f) const;
    void SetShape(size_t i, const glm::vec3& origin);
    // The proxy's world shape: atOrigin moved to its frame's origin. Inline: the exact tests of
    // the pair finding (physics_world_pairs.cpp) call it for both sides of a pair.
    WorldShape ShapeOf(size_t i) const {
        WorldShape s = proxies_[i].atOrigin;
        s.a += motion_[i].origin;
        s.b += motion_[i].origin;
        return s;
    }
    bool Meets(const Broad& a, const Broad& b) const;
    void Consider(const Broad& a, const Broad& b);
    void SortPairs();
    void Diff();
    void Dispatch();
    // The event table's index of a handle, or -1 for a handle no longer registered.
    int32_t IndexOf(int32_t handle) const;
    // Whether proxy i may hear `hook`, from its hearing entry alone.
    bool MayHear(int32_t i, uint64_t attached, uint8_t hook) const;
    // Whether either side of ev may hear it; sets the two indices (-1 when unregistered).
    bool EitherMayHear(const Event& ev, uint64_t attached, int32_t& ia, int32_t& ib) const;
    void SendTo(Collider& receiverSide, Collider& other, bool enter, int32_t handleA, int32_t handleB);
    bool Alive(int32_t handle) const;
    bool Hears(size_t i, uint8_t hook);
    uint32_t BodyOwnerOf(const GameObject& object) const;

    World& world_;
    BroadPhase broadPhase_ = BroadPhase::Grid;
    float cellSize_ = 0.0f;
    float autoCell_ = 1.0f;    // the cell size of the last grid step, metres
    VectorLanes vectorLanes_;  // set by the constructor from the build's default

    // Dense, in registration order, which is mostly the order of the objects on the heap: the
    // per-step pass over them then reads memory forward. A removed one is swapped with the last.
    Table<Proxy> proxies_;
    Table<Broad> broad_;           // broad_[i] belongs to proxies_[i]
    Table<Motion> motion_;         // motion_[i] too
    Table<uint32_t> refreshedAt_;  // step number of proxies_[i]'s last full refresh
    // Centre of proxies_[i]'s bounds on the ground (x, z) and their ground width (z slot, metres,
    // below 0 when left out): all that placing it in the grid reads.
    Table<glm::vec3> ground_;
    // Per proxy: the trigger hooks its object's components override (GameObject::TriggerHooks,
    // the low two bits), found when GameObject::triggerHearersAttached() had the value in the bits
    // above; looked up again once that count moves. An event that neither object hears is dropped
    // without reading them.
    std::vector<uint64_t> hearing_;
    Table<int32_t> handles_;  // handle -> index in proxies_, -1 when free
    std::vector<int32_t> freeHandles_;
    std::vector<int32_t> retiredHandles_;  // freed since the last step: reused only after it

    std::vector<RigidBody*> bodies_;
    // What the step knows of bodies_[i]'s object without reading it: its transform, its object
    // table index (fixed for a component's life) and whether it was a root when its transform
    // had this version (a new parent changes the version).
    struct BodyFrame {
        Transform* transform;
        uint32_t object;
        uint32_t version;
        bool root;
        // The handle of its object's one collider (-1: none, several, or the object has more
        // than one body), kept by the registrations so that a step need not look it up.
        int32_t single = -1;
    };
    Table<BodyFrame> bodyFrames_;
    std::vector<uint16_t> bodiesOnObject_;  // object table index -> enabled bodies on that object
    // Object table index -> registered colliders on that object, and the handle of the one when
    // there is exactly one known (-1 otherwise): a moved root body refreshes it while it is hot.
    // `body` is the index in bodies_ of the object's body while it has exactly one (-1 otherwise
    // or once it has had two), whose BodyFrame::single follows `single`.
    struct ObjectColliders {
        uint16_t count = 0;
        int32_t single = -1;
        int32_t body = -1;
    };
    ObjectColliders& CollidersOn(uint32_t object);
    void NoteSingle(const ObjectColliders& on);
    Table<ObjectColliders> collidersOnObject_;
    uint32_t stepNumber_ = 0;

    // Per-step buffers, kept between steps so that a steady state allocates nothing.
    Table<Entry> cells_;  // the grid's proxies, cell after cell
    // Per proxy: the grid cell of its centre (x is kOutside when it is not in the grid).
    struct Spot {
        int32_t x, z;
    };
    std::vector<Spot> spots_;
    struct GridItem {
        uint64_t cell;  // row and column, see PlaceInGrid
        uint32_t proxy;
    };
    std::vector<GridItem> gridItems_, gridScratch_;
    std::vector<uint64_t> cellKeys_;  // cells_[k]'s cell
    // A crowded grid (few cells per proxy) is sorted by counting: cellStart_[c] is the first
    // entry of cell c, so a cell's neighbours are found without a search.
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> big_;
    // The pair lists are grown ahead of the writes that fill them every step: growing them
    // leaves the new keys unset instead of zeroing them first.
    template <class T>
    struct UnsetAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        UnsetAllocator() = default;
        template <class U>
        UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using PairList = std::vector<uint64_t, UnsetAllocator<uint64_t>>;
    PairList current_, previous_, sortScratch_;
    PairList nearBy_;  // the crowded sweep's pairs of grid entries near on the ground (first << 32 | second)
    Table<float> sweep_;  // the crowded sweep's ground fields of cells_: all x, then all z, then all r
    std::vector<uint32_t> pairsFrom_;  // per lower handle: where its pairs start in the sorted list
    std::vector<Event> events_, enters_;
};

}  // namespace Kestrune::Engine
