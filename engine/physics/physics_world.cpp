// The physics step (integrate, refresh shapes, broad phase, exact tests, enter/exit by comparing
// this step's sorted pair list with the last one) and ray casts. See physics_world.h for the rules.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/game_object.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

using Platform::Log;

namespace {

// With an automatic cell size, a proxy wider than this many times the mean width does not set the
// cell size: it goes on the list of large proxies (a ground-wide volume, a castle).
constexpr double kLargeVersusMean = 4.0;

constexpr int32_t kOutside = std::numeric_limits<int32_t>::min();  // a Spot's x when not in the grid

uint64_t PairKey(int32_t a, int32_t b) {
    const auto lo = static_cast<uint32_t>(std::min(a, b));
    const auto hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

// floor(v / cell) as a whole number, by truncation and a correction below zero; clamped so that
// far-away coordinates stay in range.
int32_t CellOf(float v, float inverseCell) {
    const float c = std::clamp(v * inverseCell, -1.0e9f, 1.0e9f);
    const auto i = static_cast<int32_t>(c);
    return i - (static_cast<float>(i) > c ? 1 : 0);
}

// LSD radix sort on keyOf(item), by digits of up to 11 bits over the span of bits that differ
// between keys (constant high and low bits cost no pass): linear in the items.
template <class T, class KeyOf>
void RadixSort(std::vector<T>& items, std::vector<T>& scratch, KeyOf keyOf) {
    const size_t n = items.size();
    if (n < 64) {
        std::sort(items.begin(), items.end(), [&](const T& a, const T& b) { return keyOf(a) < keyOf(b); });
        return;
    }
    uint64_t orAll = 0, andAll = ~uint64_t{0};
    for (const T& item : items) {
        orAll |= keyOf(item);
        andAll &= keyOf(item);
    }
    const uint64_t varying = orAll ^ andAll;
    if (varying == 0) return;
    const int low = std::countr_zero(varying);
    const int span = 64 - std::countl_zero(varying) - low;
    constexpr int kMaxDigit = 11;  // 2048 counters: they stay in the first-level cache
    const int passes = (span + kMaxDigit - 1) / kMaxDigit;
    const int digit = (span + passes - 1) / passes;
    const uint64_t mask = (uint64_t{1} << digit) - 1;
    scratch.resize(n);
    uint32_t count[(1u << kMaxDigit) + 1];
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = low + pass * digit;
        std::fill(count, count + mask + 2, 0u);
        for (const T& item : items) ++count[((keyOf(item) >> shift) & mask) + 1];
        for (uint64_t d = 1; d <= mask + 1; ++d) count[d] += count[d - 1];
        for (const T& item : items) scratch[count[(keyOf(item) >> shift) & mask]++] = item;
        items.swap(scratch);
    }
}

// Reads ahead: the objects of a dense list are scattered over the heap, and each step visits
// all of them.
inline void Prefetch(const void* p) { __builtin_prefetch(p); }
void PrefetchTransform(const Transform* t) {
    const char* c = reinterpret_cast<const char*>(t);
    Prefetch(c);
    Prefetch(c + 64);
    Prefetch(c + 128);
}

// The fields of a Proxy that a refresh reads first (the pointers and the axes, its first 60
// bytes), on whichever two lines they fall.
template <class Proxy>
void PrefetchProxy(const Proxy& p) {
    const char* c = reinterpret_cast<const char*>(&p);
    Prefetch(c);
    Prefetch(c + 59);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The authored sizes of a collider, checked: an empty string when fine, else what is wrong.
const char* BadSize(const Collider& c) {
    if (!Finite(c.center())) return "its centre is not a finite number";
    switch (c.shape()) {
        case ColliderShape::Box: {
            const glm::vec3 s = static_cast<const BoxCollider&>(c).size();
            if (!(s.x > 0.0f && s.y > 0.0f && s.z > 0.0f) || !Finite(s)) {
                return "its size must be above 0 and finite on every axis";
            }
            return "";
        }
        case ColliderShape::Sphere: {
            const float r = static_cast<const SphereCollider&>(c).radius();
            if (!(r > 0.0f) || !std::isfinite(r)) return "its radius must be a finite number above 0";
            return "";
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            if (!(cap.radius() > 0.0f) || !std::isfinite(cap.radius())) return "its radius must be a finite number above 0";
            if (!(cap.height() > 0.0f) || !std::isfinite(cap.height())) return "its height must be a finite number above 0";
            return "";
        }
    }
    return "";
}

// The collider's shape in the world, from its object's local-to-world matrix. Scale comes from the
// matrix columns: exact for any rotation with uniform or axis-aligned scale; under a rotated
// non-uniformly scaled parent (a sheared frame) the box keeps the columns' lengths, an approximation.
// The object's frame in the world: its origin and its scaled local axes.
struct Frame {
    glm::vec3 origin;
    glm::vec3 cols[3];
};

Frame FrameOf(const Transform& t) {
    if (t.parent() == nullptr) {  // the transform's own link: the object's parent, without reading the object
        // A root's world pose is its local pose: cheaper than building its matrix.
        const glm::mat3 r = glm::mat3_cast(t.localRotation());
        const glm::vec3 s = t.localScale();
        return {t.localPosition(), {r[0] * s.x, r[1] * s.y, r[2] * s.z}};
    }
    const glm::mat4& m = t.localToWorldMatrix();
    return {glm::vec3(m[3]), {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])}};
}

// The collider's shape in a frame whose origin is put at the world origin; Translated places it.
WorldShape ShapeAtOrigin(const Collider& c, const Frame& f) {
    const glm::vec3* cols = f.cols;
    const glm::vec3 centre = cols[0] * c.center().x + cols[1] * c.center().y + cols[2] * c.center().z;
    const float len[3] = {glm::length(cols[0]), glm::length(cols[1]), glm::length(cols[2])};
    switch (c.shape()) {
        case ColliderShape::Sphere: {
            const float r = static_cast<const SphereCollider&>(c).radius();
            return WorldShape::Sphere(centre, r * std::max({len[0], len[1], len[2]}));
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int k = static_cast<int>(cap.direction());
            const float across = std::max(len[(k + 1) % 3], len[(k + 2) % 3]);
            const float r = cap.radius() * across;
            const float halfSegment = std::max(0.0f, cap.height() * 0.5f * len[k] - r);
            const glm::vec3 dir = len[k] > 0.0f ? cols[k] / len[k] : glm::vec3(0.0f);
            return WorldShape::Capsule(centre - dir * halfSegment, centre + dir * halfSegment, r);
        }
        case ColliderShape::Box: {
            const glm::vec3 size = static_cast<const BoxCollider&>(c).size();
            glm::mat3 axes(1.0f);
            for (int i = 0; i < 3; ++i) {
                if (len[i] > 0.0f) axes[i] = cols[i] / len[i];
            }
            // A zero-scaled axis keeps a unit axis square to the others, so the box stays a box.
            for (int i = 0; i < 3; ++i) {
                if (len[i] > 0.0f) continue;
                const glm::vec3 other = glm::cross(axes[(i + 1) % 3], axes[(i + 2) % 3]);
                if (glm::length(other) > 0.0f) axes[i] = glm::normalize(other);
            }
            return WorldShape::Box(centre, 0.5f * size * glm::vec3(len[0], len[1], len[2]), axes);
        }
    }
    return {};
}

WorldShape Translated(const WorldShape& s, const glm::vec3& origin) {
    WorldShape t = s;
    t.a += origin;
    t.b += origin;
    return t;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

PhysicsWorld::~PhysicsWorld() {
    for (Proxy& p : proxies_) p.collider->handle_ = -1;
    for (RigidBody* b : bodies_) b->index_ = -1;
}

void PhysicsWorld::SetCellSize(float metres) {
    if (!(metres >= 0.0f) || !std::isfinite(metres)) {
        Log::Error("physics cell size {} refused: give a finite size in metres, or 0 for automatic", metres);
        return;
    }
    cellSize_ = metres;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    if (c.handle_ >= 0) return;
    int32_t handle;
    if (!freeHandles_.empty()) {
        handle = freeHandles_.back();
        freeHandles_.pop_back();
    } else {
        handle = static_cast<int32_t>(handles_.size());
        handles_.push_back(-1);
    }
    handles_[static_cast<size_t>(handle)] = static_cast<int32_t>(proxies_.size());
    Proxy p{};
    p.collider = &c;
    p.object = &c.gameObject();
    p.handle = handle;
    proxies_.push_back(p);
    motion_.push_back({});
    broad_.push_back({});
    broad_.back().handle = handle;
    broad_.back().trigger = c.isTrigger_;
    broad_.back().proxy = static_cast<uint32_t>(proxies_.size() - 1);
    refreshedAt_.push_back(0);
    ground_.push_back({0.0f, 0.0f, -1.0f});
    hearing_.push_back((GameObject::triggerHearersAttached() << 2) | p.object->TriggerHooks());
    const uint32_t object = p.object->id().index;
    broad_.back().objectIndex = object;
    ObjectColliders& on = CollidersOn(object);
    on.single = ++on.count == 1 ? handle : -1;
    NoteSingle(on);
    c.handle_ = handle;
}

PhysicsWorld::ObjectColliders& PhysicsWorld::CollidersOn(uint32_t object) {
    if (object >= collidersOnObject_.size()) {
        collidersOnObject_.resize(std::max<size_t>(object + 1, collidersOnObject_.size() * 2));
    }
    return collidersOnObject_[object];
}

void PhysicsWorld::NoteSingle(const ObjectColliders& on) {
    if (on.body >= 0) bodyFrames_[static_cast<size_t>(on.body)].single = on.single;
}

void PhysicsWorld::NoteTrigger(const Collider& c) {
    if (c.handle_ >= 0) broad_[static_cast<size_t>(handles_[static_cast<size_t>(c.handle_)])].trigger = c.isTrigger_;
}

void PhysicsWorld::NoteShapeChanged(const Collider& c) {
    if (c.handle_ >= 0) motion_[static_cast<size_t>(handles_[static_cast<size_t>(c.handle_)])].shapeChanged = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.handle_ < 0) return;
    const auto handle = static_cast<size_t>(c.handle_);
    const auto index = static_cast<size_t>(handles_[handle]);
    ObjectColliders& on = collidersOnObject_[broad_[index].objectIndex];
    --on.count;
    on.single = -1;  // which one remains is not known here; the remaining one is refreshed normally
    NoteSingle(on);
    const size_t last = proxies_.size() - 1;
    if (index != last) {
        proxies_[index] = proxies_[last];
        motion_[index] = motion_[last];
        broad_[index] = broad_[last];
        broad_[index].proxy = static_cast<uint32_t>(index);
        refreshedAt_[index] = refreshedAt_[last];
        ground_[index] = ground_[last];
        hearing_[index] = hearing_[last];
        handles_[static_cast<size_t>(proxies_[index].handle)] = static_cast<int32_t>(index);
    }
    proxies_.pop_back();
    motion_.pop_back();
    broad_.pop_back();
    refreshedAt_.pop_back();
    ground_.pop_back();
    hearing_.pop_back();
    handles_[handle] = -1;
    // Its pairs are still in the last step's list; the handle is reused only once they are gone.
    retiredHandles_.push_back(c.handle_);
    c.handle_ = -1;
}

void PhysicsWorld::Register(RigidBody& b) {
    if (b.index_ >= 0) return;
    b.index_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(&b);
    const uint32_t object = b.gameObject().id().index;
    bodyFrames_.push_back({&b.transform(), object, b.transform().version(), b.gameObject().parent() == nullptr});
    if (object >= bodiesOnObject_.size()) bodiesOnObject_.resize(std::max<size_t>(object + 1, bodiesOnObject_.size() * 2), 0);
    ObjectColliders& on = CollidersOn(object);
    if (++bodiesOnObject_[object] == 1) {
        on.body = b.index_;
        bodyFrames_.back().single = on.single;
    } else if (on.body >= 0) {
        // Two bodies on one object: neither is followed any more (a rare case, refreshed the
        // general way).
        bodyFrames_[static_cast<size_t>(on.body)].single = -1;
        on.body = -1;
    }
}

void PhysicsWorld::Unregister(RigidBody& b) {
    if (b.index_ < 0) return;
    const auto index = static_cast<size_t>(b.index_);
    const uint32_t object = bodyFrames_[index].object;
    if (collidersOnObject_[object].body == b.index_) collidersOnObject_[object].body = -1;
    const size_t last = bodies_.size() - 1;
    bodies_[index] = bodies_[last];
    bodyFrames_[index] = bodyFrames_[last];
    bodies_[index]->index_ = static_cast<int32_t>(index);
    if (ObjectColliders& moved = collidersOnObject_[bodyFrames_[index].object]; moved.body == static_cast<int32_t>(last)) {
        moved.body = static_cast<int32_t>(index);
    }
    bodies_.pop_back();
    bodyFrames_.pop_back();
    b.index_ = -1;
    if (object < bodiesOnObject_.size() && bodiesOnObject_[object] > 0) --bodiesOnObject_[object];
}

void PhysicsWorld::OnObjectFreed(GameObject& object) {
    // Normally every collider and body left in OnDisable; this catches one whose object is freed
    // without it (so no pointer to freed memory stays behind).
    object.ForEachInTree([&](GameObject& go) {
        for (uint32_t slot = 0; slot < go.componentSlots(); ++slot) {
            Component* c = go.componentAt(slot);
            if (auto* collider = dynamic_cast<Collider*>(c)) {
                Unregister(*collider);
            } else if (auto* body = dynamic_cast<RigidBody*>(c)) {
                Unregister(*body);
            }
        }
    });
}

bool PhysicsWorld::Alive(int32_t handle) const {
    if (handle < 0 || static_cast<size_t>(handle) >= handles_.size()) return false;
    const int32_t index = handles_[static_cast<size_t>(handle)];
    return index >= 0 && broad_[static_cast<size_t>(index)].valid;
}

bool PhysicsWorld::Hears(size_t i, uint8_t hook) {
    const uint64_t attached = GameObject::triggerHearersAttached();
    uint64_t& h = hearing_[i];
    if ((h >> 2) != attached) h = (attached << 2) | proxies_[i].object->TriggerHooks();
    return (h & hook) != 0;
}

uint32_t PhysicsWorld::BodyOwnerOf(const GameObject& object) const {
    for (const GameObject* go = &object; go != nullptr; go = go->parent()) {
        const uint32_t index = go->id().index;
        if (index < bodiesOnObject_.size() && bodiesOnObject_[index] > 0) return index;
    }
    return 0;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(float dt) {
    if (++stepNumber_ == 0) {
        // After 2^32 steps: make sure no proxy looks refreshed in the new round.
        stepNumber_ = 1;
        std::fill(refreshedAt_.begin(), refreshedAt_.end(), 0u);
    }
    Integrate(dt);
    RefreshAll();
    current_.clear();
    if (broadPhase_ == BroadPhase::Grid) {
        FindPairsGrid();
    } else {
        FindPairsAllPairs();
    }
    SortPairs();
    Diff();
    previous_.swap(current_);
    // Pairs of retired handles were dropped by Diff: the handles may be given out again.
    freeHandles_.insert(freeHandles_.end(), retiredHandles_.begin(), retiredHandles_.end());
    retiredHandles_.clear();
    Dispatch();
}

void PhysicsWorld::Integrate(float dt) {
    // The proxy of a body's collider, when the body is a root with one collider (the case that
    // is refreshed here), else kNoProxy.
    constexpr size_t kNoProxy = std::numeric_limits<size_t>::max();
    auto singleProxy = [&](const BodyFrame& frame) {
        return frame.single < 0 ? kNoProxy : static_cast<size_t>(handles_[static_cast<size_t>(frame.single)]);
    };
    // Read ahead in two stages: the physics world's own lines of a body's proxy first, then the
    // body and the transform's position and version.
    // The first stage finds the proxy and keeps it for the two after it, in a ring of twice the
    // distance (nothing registers or leaves during the pass).
    constexpr size_t kProxyAhead = 32, kObjectAhead = 16, kRing = 2 * kProxyAhead;
    size_t proxyOf[kRing];
    const size_t n = bodies_.size();
    for (size_t i = 0; i < std::min(n, kProxyAhead); ++i) proxyOf[i] = singleProxy(bodyFrames_[i]);
    for (size_t i = 0; i < n; ++i) {
        if (i + kProxyAhead < n) {
            const size_t k = singleProxy(bodyFrames_[i + kProxyAhead]);
            proxyOf[(i + kProxyAhead) % kRing] = k;
            if (k != kNoProxy) {
                Prefetch(&motion_[k]);
                __builtin_prefetch(&broad_[k], 1);
            }
        }
        if (i + kObjectAhead < n) {
            const RigidBody* body = bodies_[i + kObjectAhead];
            Prefetch(&body->velocity);
            Prefetch(&body->isKinematic);
            const BodyFrame& ahead = bodyFrames_[i + kObjectAhead];
            // The transform (Transform::version reads its own parent link), and the object's
            // children just before it, which a move reads to mark them.
            const char* t = reinterpret_cast<const char*>(ahead.transform);
            Prefetch(t - 1);
            Prefetch(t);
            Prefetch(t + 31);
        }
        RigidBody* body = bodies_[i];
        if (body->isKinematic) continue;
        const glm::vec3 v = body->velocity;
        const glm::vec3 w = body->angularVelocity;
        if (!Finite(v) || !Finite(w)) {
            if (!body->warned_) {
                body->warned_ = true;
                Log::Warning("RigidBody on '{}' is not moved: its velocity or angular velocity is not a finite "
                             "number (look for a division by zero where it is set)",
                             body->gameObject().name());
            }
            continue;
        }
        if (body->warned_) body->warned_ = false;
        BodyFrame& frame = bodyFrames_[i];
        Transform& t = *frame.transform;
        const uint32_t before = t.version();
        const bool root = before == frame.version ? frame.root : t.parent() == nullptr;
        const bool moves = v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
        if (moves) {
            if (root) {
                t.SetLocalPosition(t.localPosition() + v * dt);
            } else {
                t.SetPosition(t.position() + v * dt);
            }
        }
        const float rate = glm::length(w);
        if (rate > 0.0f) t.SetRotation(glm::angleAxis(rate * dt, w / rate) * t.rotation());
        frame.version = t.version();
        frame.root = root;
        // A root is moved by no other body, so its pose is final for this step: refresh its
        // collider now, while its object is in the cache, instead of reading it again below.
        if (!root) continue;
        const size_t k = proxyOf[i % kRing];
        if (k == kNoProxy) continue;
        const uint32_t object = frame.object;
        Motion& m = motion_[k];
        // Moved and not turned, and nothing else changed since the last refresh: the shape
        // keeps its orientation and size, so one translation places it. A body that stands
        // still keeps the very shape that its last refresh placed at the same point.
        if (rate == 0.0f && m.transformVersion == before && !m.shapeChanged && broad_[k].valid) {
            const glm::vec3 origin = t.localPosition();
            if (Finite(origin)) {
                m.transformVersion = frame.version;  // read just above, nothing has changed since
                if (moves) SetShape(k, origin);
                NoteRefreshed(k, object);  // a root's body is its own
                continue;
            }
        }
        RefreshFully(k, object);
    }
}

void PhysicsWorld::SetShape(size_t i, const glm::vec3& origin) {
    Motion& m = motion_[i];
    m.origin = origin;
    // The translation of Translated, on the copies in Motion; a box needs its axes.
    const glm::vec3 a = m.a + origin, e = m.b + origin;
    Broad& b = broad_[i];
    if (m.kind == ColliderShape::Box) {
        b.box = BoundsOf(ShapeOf(i));
    } else {
        b.box = {glm::min(a, e) - glm::vec3(m.radius), glm::max(a, e) + glm::vec3(m.radius)};
    }
    ground_[i] = {0.5f * (b.box.min.x + b.box.max.x), 0.5f * (b.box.min.z + b.box.max.z),
                  std::max(b.box.max.x - b.box.min.x, b.box.max.z - b.box.min.z)};
    b.round = m.kind != ColliderShape::Box && a.x == e.x && a.z == e.z;
    if (b.round) {
        b.cx = a.x;
        b.cz = a.z;
        b.y0 = std::min(a.y, e.y);
        b.y1 = std::max(a.y, e.y);
        b.r = m.radius;
    }
}

WorldShape PhysicsWorld::ShapeOf(size_t i) const { return Translated(proxies_[i].atOrigin, motion_[i].origin); }

void PhysicsWorld::RefreshProxy(size_t i) {
    Proxy& p = proxies_[i];
    Motion& m = motion_[i];
    Collider& c = *p.collider;
    GameObject& go = *p.object;
    const Transform& t = go.transform();
    if (!m.shapeChanged && m.transformVersion == t.version()) return;
    // Sizes that passed before and a frame whose axes are the very same numbers: the shape at the
    // origin would come out the same, only its place moved (a part carried by a parent that only
    // moves, a bullet flying under a still scene root).
    Broad& b = broad_[i];
    const bool sameSizes = !m.shapeChanged && b.valid;
    m.shapeChanged = false;
    m.transformVersion = t.version();
    const Frame f = FrameOf(t);
    const char* bad = "";
    if (sameSizes && std::memcmp(p.axes, f.cols, sizeof(p.axes)) == 0) {
        SetShape(i, f.origin);
        // The shape at the origin passed IsFinite when it was made (placed where it was then), so
        // only its placed points can fail now: WorldShape::IsFinite's test of ShapeOf(i).
        const bool finite = Finite(m.a + f.origin) && (m.kind == ColliderShape::Box || Finite(m.b + f.origin));
        if (!finite) bad = "its position, rotation or scale is not a finite number";
    } else {
        bad = sameSizes ? "" : BadSize(c);  // the sizes that passed are still the same
        if (*bad == '\0') {
            p.atOrigin = ShapeAtOrigin(c, f);
            std::memcpy(p.axes, f.cols, sizeof(p.axes));
            m.a = p.atOrigin.a;
            m.b = p.atOrigin.b;
            m.radius = p.atOrigin.radius;
            m.kind = p.atOrigin.kind;
            SetShape(i, f.origin);
            if (!ShapeOf(i).IsFinite()) bad = "its position, rotation or scale is not a finite number";
        }
    }
    b.valid = *bad == '\0';
    if (!b.valid) ground_[i].z = -1.0f;
    if (b.valid) {
        p.warned = false;
    } else if (!p.warned) {
        p.warned = true;
        Log::Warning("{} on '{}' is left out of physics: {}; fix the value where it is set", c.TypeName(), go.name(),
                     bad);
    }
}

void PhysicsWorld::RefreshFully(size_t i, uint32_t bodyOwner) {
    RefreshProxy(i);
    NoteRefreshed(i, bodyOwner);
}

void PhysicsWorld::RefreshFully(size_t i) { RefreshFully(i, BodyOwnerOf(*proxies_[i].object)); }

void PhysicsWorld::NoteRefreshed(size_t i, uint32_t bodyOwner) {
    broad_[i].bodyOwner = bodyOwner;
    refreshedAt_[i] = stepNumber_;
}

void PhysicsWorld::RefreshAll() {
    constexpr size_t kAhead = 16;
    const size_t n = proxies_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n && refreshedAt_[i + kAhead] != stepNumber_) {
            PrefetchProxy(proxies_[i + kAhead]);
            proxies_[i + kAhead].object->PrefetchHeader();  // BodyOwnerOf reads the id and the parent
            PrefetchTransform(&proxies_[i + kAhead].object->transform());
        }
        if (refreshedAt_[i] != stepNumber_) RefreshFully(i);
    }
}

namespace {

// The pair rule: a trigger on one side, a body on one side, and not parts of one object or body.
// Written with & and | rather than && and ||: the grid evaluates it for thousands of pairs whose
// outcome no branch predictor can guess.
template <class Broad>
bool Qualifies(const Broad& a, const Broad& b) {
    return (a.trigger | b.trigger) & ((a.bodyOwner | b.bodyOwner) != 0) & (a.objectIndex != b.objectIndex) &
           !((a.bodyOwner != 0) & (a.bodyOwner == b.bodyOwner));
}

bool BoxesOverlap(const Aabb& e, const Aabb& f) {
    return (e.min.x <= f.max.x) & (f.min.x <= e.max.x) & (e.min.z <= f.max.z) & (f.min.z <= e.max.z) &
           (e.min.y <= f.max.y) & (f.min.y <= e.max.y);
}

// The upright case of Overlap, on the copied fields of two round proxies: the same arithmetic,
// so the same answer, without reading the shapes.
template <class Broad>
bool RoundsOverlap(const Broad& a, const Broad& b) {
    const float dx = a.cx - b.cx, dz = a.cz - b.cz;
    const float gap = std::max(0.0f, std::max(a.y0, b.y0) - std::min(a.y1, b.y1));
    const float reach = a.r + b.r + kTouchTolerance;
    return dx * dx + dz * dz + gap * gap <= reach * reach;
}

}  // namespace

// Two proxies whose bounds overlap: whether they pair.
bool PhysicsWorld::Meets(const Broad& a, const Broad& b) const {
    if (!Qualifies(a, b)) return false;
    if (a.round && b.round) return RoundsOverlap(a, b);
    return Overlap(ShapeOf(a.proxy), ShapeOf(b.proxy));
}

void PhysicsWorld::Consider(const Broad& a, const Broad& b) {
    if (Meets(a, b)) current_.push_back(PairKey(a.handle, b.handle));
}

void PhysicsWorld::FindPairsAllPairs() {
    const auto n = static_cast<uint32_t>(proxies_.size());
    for (uint32_t i = 0; i < n; ++i) {
        if (!broad_[i].valid) continue;
        const Aabb bi = broad_[i].box;
        for (uint32_t j = i + 1; j < n; ++j) {
            if (broad_[j].valid && bi.Overlaps(broad_[j].box)) Consider(broad_[i], broad_[j]);
        }
    }
}

void PhysicsWorld::FindPairsGrid() {
    // Each proxy goes into the one cell that holds the centre of its bounds. With cells at least
    // as wide as every proxy in the grid, two overlapping proxies sit in the same or neighbouring
    // cells, so each proxy meets its own cell and four of its eight neighbours (the other four
    // meet it from their side): every pair once, no duplicates to remove.
    const auto n = static_cast<uint32_t>(proxies_.size());
    float cell = cellSize_;
    const glm::vec3* ground = ground_.data();
    if (!(cell > 0.0f)) {
        // Automatic: the widest proxy that is not far above the mean; wider ones go on the list
        // of large proxies, which meet everything directly.
        double sum = 0.0;
        uint32_t counted = 0;
        float widest = 0.0f;
        for (uint32_t i = 0; i < n; ++i) {
            const float w = ground[i].z;
            if (!(w >= 0.0f)) continue;
            sum += w;
            widest = std::max(widest, w);
            ++counted;
        }
        const float limit = counted ? static_cast<float>(kLargeVersusMean * sum / counted) : 1.0f;
        cell = widest;
        if (widest > limit) {
            cell = 0.0f;
            for (uint32_t i = 0; i < n; ++i) {
                const float w = ground[i].z;
                if (w >= 0.0f && w <= limit) cell = std::max(cell, w);
            }
        }
        cell = std::max(cell, 1e-3f);
    }
    autoCell_ = cell;
    const float inv = 1.0f / cell;

    // The passes below write through plain pointers: through the vectors, every store would
    // make the compiler read their data pointers again.
    big_.clear();
    spots_.resize(n);
    Spot* spots = spots_.data();
    int32_t minX = std::numeric_limits<int32_t>::max(), minZ = minX;
    int32_t maxX = std::numeric_limits<int32_t>::min(), maxZ = maxX;
    for (uint32_t i = 0; i < n; ++i) {
        spots[i] = {kOutside, 0};
        const glm::vec3 g = ground[i];
        if (!(g.z >= 0.0f)) continue;
        if (g.z > cell) {
            big_.push_back(i);
            continue;
        }
        const int32_t x = CellOf(g.x, inv);
        const int32_t z = CellOf(g.y, inv);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
        spots[i] = {x, z};
    }
    // Cells are numbered row after row, with a row stride of one more than the width: the column
    // after the last (which is also the one before the first of the next row) then names no
    // cell, so neighbours need no edge tests, and any spread of colliders fits (cell coordinates
    // are clamped to 31 bits each, so a key stays below 2^63).
    const uint64_t width = maxX >= minX ? static_cast<uint64_t>(static_cast<int64_t>(maxX) - minX + 1) : 0;
    const uint64_t rowStep = width + 1;
    // Every proxy's item is written, the count advancing past those in the grid only.
    gridItems_.resize(n);
    GridItem* gridItems = gridItems_.data();
    size_t placed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Spot spot = spots[i];
        const auto col = static_cast<uint64_t>(static_cast<int64_t>(spot.x) - minX);
        const auto row = static_cast<uint64_t>(static_cast<int64_t>(spot.z) - minZ);
        gridItems[placed] = {row * rowStep + col, i};
        placed += spot.x != kOutside;
    }
    gridItems_.resize(placed);
    // A crowd that fills its cells is sorted by counting, which also leaves where each cell
    // starts; a sparse spread (many empty cells, or far-apart groups) by radix.
    const size_t items = gridItems_.size();
    const uint64_t rows = maxZ >= minZ ? static_cast<uint64_t>(static_cast<int64_t>(maxZ) - minZ + 1) : 0;
    constexpr uint64_t kCellsPerItem = 16;  // most cells the counting sort may walk per proxy
    const bool dense = items > 0 && rows <= kCellsPerItem * items && rows * rowStep <= kCellsPerItem * items;
    // The grid holds compact copies in cell order, so that the sweep below reads memory forward.
    // Any shape but an upright round one gets a ground centre at the origin and an endless
    // radius, so that the ground-distance test below never rules it out.
    auto entryOf = [](const Broad& b) {
        Entry e = b.round ? Entry{b.cx, b.cz, b.y0, b.y1, b.r, b.handle, b.bodyOwner, kEntryRound}
                          : Entry{0.0f, 0.0f, 0.0f, 0.0f, std::numeric_limits<float>::infinity(), b.handle,
                                  b.bodyOwner, 0u};
        e.flags |= b.trigger ? kEntryTrigger : 0u;
        return e;
    };
    const size_t m = items;
    uint64_t cellSquares = 0;  // the sum of each cell's count squared (dense grids only)
    // Past the last entry, room for the reads of the crowded sweep below (never kept).
    cells_.resize(m + kEntryPadding);
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(m), cells_.end(), Entry{});
    cellKeys_.resize(m);
    if (dense) {
        // cellStart_[c + 2] counts cell c; after the sums cellStart_[c + 1] is where c starts,
        // and after the scatter (which advances it) where c + 1 starts, so cellStart_[c] is
        // where c starts. The tail past the last row stays at the item count, so the cells
        // above the top row and right of the last column read as empty. The scatter reads the
        // proxies in their own order and writes each entry at its place.
        const size_t cellCount = static_cast<size_t>(rows * rowStep);
        cellStart_.assign(cellCount + static_cast<size_t>(rowStep) + 3, 0u);
        uint32_t* start = cellStart_.data();
        // Also the sum over cells of the square of their counts, for the crowding below.
        for (const GridItem& item : gridItems_) cellSquares += 2 * static_cast<uint64_t>(start[item.cell + 2]++) + 1;
        for (size_t c = 2; c < cellStart_.size(); ++c) start[c] += start[c - 1];
        // The writes land all over cells_: their lines are fetched a few items ahead, at the
        // place the item would take now (exact unless its cell comes up again meanwhile).
        constexpr size_t kWriteAhead = 8;
        const GridItem* byProxy = gridItems_.data();
        for (size_t i = 0; i < m; ++i) {
            if (i + kWriteAhead < m) {
                const uint32_t ahead = start[byProxy[i + kWriteAhead].cell + 1];
                __builtin_prefetch(&cells_[ahead], 1);
                __builtin_prefetch(&cellKeys_[ahead], 1);
            }
            const GridItem item = byProxy[i];
            const uint32_t k = start[item.cell + 1]++;
            cells_[k] = entryOf(broad_[item.proxy]);
            cellKeys_[k] = item.cell;
        }
    } else {
        RadixSort(gridItems_, gridScratch_, [](const GridItem& item) { return item.cell; });
        constexpr size_t kAhead = 16;  // cell order jumps about broad_: read ahead
        for (size_t k = 0; k < m; ++k) {
            if (k + kAhead < m) Prefetch(&broad_[gridItems_[k + kAhead].proxy]);
            cells_[k] = entryOf(broad_[gridItems_[k].proxy]);
            cellKeys_[k] = gridItems_[k].cell;
        }
    }

    // Each run of one cell meets itself, the run of the cell to its right and the runs of the
    // three cells above (left, middle, right), which are consecutive in the sorted order; the
    // start of the row above only moves forward.
    // Every tested pair is written at the end of current_ whether it meets or not, the count
    // advancing only when it does (the crowd's outcomes defeat branch prediction); current_ is
    // grown ahead for the worst case of each cell.
    // Two round entries (the crowd) are decided from the entries alone. Their bounds are rebuilt
    // from the same fields by the same arithmetic as in SetShape, so the answer is Consider's.
    // The pair rule reduces to "a trigger on one side and different body owners": equal owners
    // are either both none or one body, and colliders of one object always have equal owners
    // (all proxies were refreshed this step).
    // The ground distance alone rules most neighbours out (it is part of RoundsOverlap's sum, and
    // a rounded sum of non-negative terms is never below a rounded part), so it is a branch.
    size_t count = current_.size();
    uint64_t* out = current_.data();
    auto near = [](const Entry& e, const Entry& f) {
        const float dx = e.cx - f.cx, dz = e.cz - f.cz;
        const float reach = e.r + f.r + kTouchTolerance;
        return !(dx * dx + dz * dz > reach * reach);
    };
    // The rest of the test, for two entries near on the ground: two round entries are decided
    // from their own fields, any other pair from its proxies.
    auto roundsMeet = [](const Entry& e, const Entry& f) {
#if defined(__SSE2__)
        // The six bound tests at once: (cx, cz, y0) less r against (cx, cz, y1) plus r of the
        // other, each lane the very operation of the scalar form below.
        const __m128 ev = _mm_loadu_ps(&e.cx), fv = _mm_loadu_ps(&f.cx);  // cx, cz, y0, y1
        const __m128 er = _mm_set1_ps(e.r), fr = _mm_set1_ps(f.r);
        const __m128 eHigh = _mm_add_ps(ev, er), fHigh = _mm_add_ps(fv, fr);
        const __m128 eTop = _mm_shuffle_ps(eHigh, eHigh, _MM_SHUFFLE(3, 3, 1, 0));  // cx + r, cz + r, y1 + r
        const __m128 fTop = _mm_shuffle_ps(fHigh, fHigh, _MM_SHUFFLE(3, 3, 1, 0));
        const __m128 within = _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(ev, er), fTop), _mm_cmple_ps(_mm_sub_ps(fv, fr), eTop));
        const bool boxes = (_mm_movemask_ps(within) & 7) == 7;
#else
        const bool boxes = (e.cx - e.r <= f.cx + f.r) & (f.cx - f.r <= e.cx + e.r) & (e.cz - e.r <= f.cz + f.r) &
                           (f.cz - f.r <= e.cz + e.r) & (e.y0 - e.r <= f.y1 + f.r) & (f.y0 - f.r <= e.y1 + e.r);
#endif
        const bool rule = (((e.flags | f.flags) & kEntryTrigger) != 0) & (e.bodyOwner != f.bodyOwner);
        return boxes & rule & RoundsOverlap(e, f);
    };
    auto shapesMeet = [&](const Entry& e, const Entry& f) {
        const Broad& a = broad_[static_cast<size_t>(handles_[static_cast<size_t>(e.handle)])];
        const Broad& b = broad_[static_cast<size_t>(handles_[static_cast<size_t>(f.handle)])];
        return BoxesOverlap(a.box, b.box) && Meets(a, b);
    };
    auto meets = [&](const Entry& e, const Entry& f) {
        return (e.flags & f.flags & kEntryRound) ? roundsMeet(e, f) : shapesMeet(e, f);
    };
    auto meet = [&](const Entry& e, const Entry& f) {
        out[count] = PairKey(e.handle, f.handle);
        count += meets(e, f);
    };
    auto test = [&](const Entry& e, const Entry& f) {
        if (near(e, f)) meet(e, f);
    };
    const Entry* cells = cells_.data();
    const uint64_t* keys = cellKeys_.data();
    // A crowd (about one entry a cell or more where the entries are; BM_PhysicsStep/20000 has
    // 0.8) gives each entry a few neighbours, about a third of them near: the branches of the loop
    // below would be guessed wrong two or three times per entry, on loops of zero to a few turns
    // and on the ground test. How crowded an entry's own cell is, on average over the entries, is
    // the sum of the counts squared over the entries, less the entry itself: measured where the
    // entries are, so that a few far-flung bullets, which widen the grid, do not hide the crowd.
    // There the sweep is split in two. The first pass tests the ground distance of each span's
    // neighbours four at a time without a branch (lanes past the span's end read later or padding
    // entries and are not kept) and notes the near ones; the second runs the rest of the test over
    // that one long list. The same tests on the same pairs, so the same pairs.
    const bool crowded = dense && 4 * (cellSquares - m) >= m;  // a quarter of an entry or more
    if (crowded) {
        const uint32_t* start = cellStart_.data();
        size_t noted = 0;
        static_assert(kEntryPadding >= 3, "a span's last four lanes may read three entries past the grid");
#if defined(__SSE2__)
        // The ground fields of the entries, each in an array of its own (padding included), so
        // that four neighbours load as one vector of each.
        const size_t stride = m + kEntryPadding;
        sweep_.resize(3 * stride);
        float* const gx = sweep_.data();
        float* const gz = gx + stride;
        float* const gr = gz + stride;
        for (size_t k = 0; k < stride; ++k) {
            gx[k] = cells[k].cx;
            gz[k] = cells[k].cz;
            gr[k] = cells[k].r;
        }
        const __m128 tolerance = _mm_set1_ps(kTouchTolerance);
        const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
        // The ground test of `near`, each lane the very operation of the scalar form: at least one
        // round of four lanes, a further round only for the rare span longer than four.
        auto note = [&](size_t p, size_t from, size_t to) {
            const __m128 ex = _mm_set1_ps(gx[p]), ez = _mm_set1_ps(gz[p]), er = _mm_set1_ps(gr[p]);
            uint64_t* list = nearBy_.data();
            size_t kept = noted;
            uint64_t pq = static_cast<uint64_t>(p) << 32 | from;
            size_t q = from;
            do {
                const __m128 dx = _mm_sub_ps(ex, _mm_loadu_ps(gx + q));
                const __m128 dz = _mm_sub_ps(ez, _mm_loadu_ps(gz + q));
                const __m128 reach = _mm_add_ps(_mm_add_ps(er, _mm_loadu_ps(gr + q)), tolerance);
                const __m128 close = _mm_cmpngt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz)),
                                                  _mm_mul_ps(reach, reach));
                const __m128i inSpan = _mm_cmpgt_epi32(_mm_set1_epi32(static_cast<int>(to - q)), lanes);
                const auto bits = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(close, _mm_castsi128_ps(inSpan))));
                list[kept] = pq;
                kept += bits & 1u;
                list[kept] = pq + 1;
                kept += (bits >> 1) & 1u;
                list[kept] = pq + 2;
                kept += (bits >> 2) & 1u;
                list[kept] = pq + 3;
                kept += bits >> 3;
                q += 4;
                pq += 4;
            } while (q < to);
            noted = kept;
        };
        constexpr size_t kWritten = 4;  // list slots a span may write past its own length
#else
        // The same test slot by slot: the first three of a span without a branch.
        auto note = [&](size_t p, size_t from, size_t to) {
            const Entry& e = cells[p];
            const float cx = e.cx, cz = e.cz, r = e.r;
            const uint64_t high = static_cast<uint64_t>(p) << 32;
            uint64_t* list = nearBy_.data();
            size_t kept = noted;
            auto slot = [&](size_t q, bool inSpan) {
                const Entry& f = cells[q];
                const float dx = cx - f.cx, dz = cz - f.cz;
                const float reach = r + f.r + kTouchTolerance;
                list[kept] = high | q;
                kept += static_cast<size_t>(!(dx * dx + dz * dz > reach * reach) & inSpan);
            };
            slot(from, from < to);
            slot(from + 1, from + 1 < to);
            slot(from + 2, from + 2 < to);
            for (size_t q = from + 3; q < to; ++q) slot(q, true);
            noted = kept;
        };
        constexpr size_t kWritten = 3;
#endif
        for (size_t p = 0; p < m; ++p) {
            const uint64_t key = keys[p];
            const size_t right = start[key + 2];
            const size_t above = start[key + rowStep - 1], aboveEnd = start[key + rowStep + 2];
            const size_t most = (right - p - 1) + (aboveEnd - above) + 2 * kWritten;
            if (noted + most > nearBy_.size()) nearBy_.resize(std::max(2 * nearBy_.size(), noted + most));
            note(p, p + 1, right);
            note(p, above, aboveEnd);
        }
        if (count + noted + 1 > current_.size()) {
            current_.resize(count + noted + 1);
            out = current_.data();
        }
        // The count and the list stay in registers (meet keeps them in this frame's memory).
        size_t kept = count;
        uint64_t* list = out;
        const uint64_t* nearList = nearBy_.data();
        size_t k = 0;
#if defined(__SSE2__)
        // Four noted pairs at a time: the two halves of their eight entries, turned so that each
        // field is one vector, then roundsMeet's tests lane by lane, each lane the very operation
        // of the scalar form. A pair that is not two round entries (rare) is decided by
        // shapesMeet on its own.
        static_assert(sizeof(Entry) == 32 && offsetof(Entry, r) == 16 && offsetof(Entry, handle) == 20 &&
                          offsetof(Entry, bodyOwner) == 24 && offsetof(Entry, flags) == 28,
                      "the pair test below loads an entry as cx, cz, y0, y1 then r, handle, bodyOwner, flags");
        const __m128i trigger = _mm_set1_epi32(static_cast<int>(kEntryTrigger));
        const __m128i round = _mm_set1_epi32(static_cast<int>(kEntryRound));
        for (; k + 4 <= noted; k += 4) {
            const Entry* e[4];
            const Entry* f[4];
            for (size_t lane = 0; lane < 4; ++lane) {
                e[lane] = cells + (nearList[k + lane] >> 32);
                f[lane] = cells + (nearList[k + lane] & 0xffffffffu);
            }
            auto fields = [](const Entry* const* at, __m128 v[8]) {
                for (size_t lane = 0; lane < 4; ++lane) {
                    v[lane] = _mm_loadu_ps(&at[lane]->cx);
                    v[4 + lane] = _mm_loadu_ps(&at[lane]->r);
                }
                _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);  // cx, cz, y0, y1
                _MM_TRANSPOSE4_PS(v[4], v[5], v[6], v[7]);  // r, handle, bodyOwner, flags
            };
            __m128 a[8], b[8];
            fields(e, a);
            fields(f, b);
            const __m128 ar = a[4], br = b[4];
            const __m128 boxes = _mm_and_ps(
                _mm_and_ps(_mm_and_ps(_mm_cmple_ps(_mm_sub_ps(a[0], ar), _mm_add_ps(b[0], br)),
                                      _mm_cmple_ps(_mm_sub_ps(b[0], br), _mm_add_ps(a[0], ar))),
                           _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(a[1], ar), _mm_add_ps(b[1], br)),
                                      _mm_cmple_ps(_mm_sub_ps(b[1], br), _mm_add_ps(a[1], ar)))),
                _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(a[2], ar), _mm_add_ps(b[3], br)),
                           _mm_cmple_ps(_mm_sub_ps(b[2], br), _mm_add_ps(a[3], ar))));
            // RoundsOverlap: max and min agree with std::max and std::min on finite fields (a
            // zero's sign may differ, which a square or a gap clamped at zero cannot show).
            const __m128 dx = _mm_sub_ps(a[0], b[0]), dz = _mm_sub_ps(a[1], b[1]);
            const __m128 gap = _mm_max_ps(_mm_sub_ps(_mm_max_ps(a[2], b[2]), _mm_min_ps(a[3], b[3])), _mm_setzero_ps());
            const __m128 reach = _mm_add_ps(_mm_add_ps(ar, br), tolerance);
            const __m128 overlap = _mm_cmple_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz)), _mm_mul_ps(gap, gap)),
                _mm_mul_ps(reach, reach));
            const __m128i aFlags = _mm_castps_si128(a[7]), bFlags = _mm_castps_si128(b[7]);
            const __m128i noRule = _mm_or_si128(
                _mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(aFlags, bFlags), trigger), _mm_setzero_si128()),
                _mm_cmpeq_epi32(_mm_castps_si128(a[6]), _mm_castps_si128(b[6])));
            const __m128i rounds = _mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(aFlags, bFlags), round), round);
            const __m128 pairs = _mm_andnot_ps(_mm_castsi128_ps(noRule), _mm_and_ps(boxes, overlap));
            auto bits = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(pairs, _mm_castsi128_ps(rounds))));
            if (const auto others = static_cast<unsigned>(~_mm_movemask_ps(_mm_castsi128_ps(rounds))) & 15u) {
                for (size_t lane = 0; lane < 4; ++lane) {
                    if ((others >> lane) & 1u) bits |= static_cast<unsigned>(shapesMeet(*e[lane], *f[lane])) << lane;
                }
            }
            // PairKey lane by lane: the lower handle above the higher one.
            const __m128i ah = _mm_castps_si128(a[5]), bh = _mm_castps_si128(b[5]);
            const __m128i aAbove = _mm_cmpgt_epi32(ah, bh);
            const __m128i low = _mm_or_si128(_mm_and_si128(aAbove, bh), _mm_andnot_si128(aAbove, ah));
            const __m128i high = _mm_or_si128(_mm_and_si128(aAbove, ah), _mm_andnot_si128(aAbove, bh));
            const __m128i keys01 = _mm_unpacklo_epi32(high, low), keys23 = _mm_unpackhi_epi32(high, low);
            // Each key by the one 64-bit store that may alias the list's words.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(list + kept), keys01);
            kept += bits & 1u;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(list + kept), _mm_unpackhi_epi64(keys01, keys01));
            kept += (bits >> 1) & 1u;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(list + kept), keys23);
            kept += (bits >> 2) & 1u;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(list + kept), _mm_unpackhi_epi64(keys23, keys23));
            kept += bits >> 3;
        }
#endif
        for (; k < noted; ++k) {
            const uint64_t pq = nearList[k];
            const Entry& e = cells[pq >> 32];
            const Entry& f = cells[pq & 0xffffffffu];
            list[kept] = PairKey(e.handle, f.handle);
            kept += meets(e, f);
        }
        count = kept;
    } else if (dense) {
        // Every entry meets the rest of its cell and the cell to its right, then the three
        // cells above: two spans read off cellStart_.
        const uint32_t* start = cellStart_.data();
        for (size_t p = 0; p < m; ++p) {
            const uint64_t key = keys[p];
            const size_t right = start[key + 2];
            const size_t above = start[key + rowStep - 1], aboveEnd = start[key + rowStep + 2];
            const size_t most = (right - p - 1) + (aboveEnd - above) + 1;
            if (count + most > current_.size()) {
                current_.resize(std::max(2 * current_.size(), count + most));
                out = current_.data();
            }
            for (size_t q = p + 1; q < right; ++q) test(cells[p], cells[q]);
            for (size_t q = above; q < aboveEnd; ++q) test(cells[p], cells[q]);
        }
    }
    size_t up = 0;
    for (size_t begin = dense ? m : 0; begin < m;) {
        const uint64_t key = keys[begin];
        size_t end = begin + 1;
        while (end < m && keys[end] == key) ++end;
        size_t right = end;
        while (right < m && keys[right] == key + 1) ++right;
        const uint64_t aboveFirst = key + rowStep - 1, aboveLast = key + rowStep + 1;
        while (up < m && keys[up] < aboveFirst) ++up;
        size_t aboveEnd = up;
        while (aboveEnd < m && keys[aboveEnd] <= aboveLast) ++aboveEnd;
        const size_t most = (end - begin) * ((end - begin) + (right - end) + (aboveEnd - up)) + 1;
        if (count + most > current_.size()) {
            current_.resize(std::max(2 * current_.size(), count + most));
            out = current_.data();
        }
        for (size_t p = begin; p < end; ++p) {
            // The rest of its own cell and the cell to the right are one run of entries.
            for (size_t q = p + 1; q < right; ++q) test(cells[p], cells[q]);
            for (size_t q = up; q < aboveEnd; ++q) test(cells[p], cells[q]);
        }
        begin = end;
    }
    current_.resize(count);

    // Proxies wider than a cell meet every other proxy directly; two of them meet once.
    for (const uint32_t i : big_) {
        const Aabb bi = broad_[i].box;
        for (uint32_t j = 0; j < n; ++j) {
            const Broad& bj = broad_[j];
            const bool bigToo = spots_[j].x == kOutside;  // valid and not in the grid: large
            if (j == i || !bj.valid || (bigToo && j < i) || !bi.Overlaps(bj.box)) continue;
            Consider(broad_[i], bj);
        }
    }
}

void PhysicsWorld::SortPairs() {
    // A counting sort on the lower handle, then insertion within each handle's few pairs (a
    // handle pairs with a handful of neighbours): one scatter pass instead of a radix sort's
    // several. Few pairs among many handles are cheaper to sort directly.
    const size_t n = current_.size();
    const size_t handles = handles_.size();
    if (n < 64 || n * 8 < handles) {
        std::sort(current_.begin(), current_.end());
        return;
    }
    pairsFrom_.assign(handles + 1, 0u);
    uint32_t* from = pairsFrom_.data();
    for (const uint64_t key : current_) ++from[(key >> 32) + 1];
    for (size_t h = 1; h <= handles; ++h) from[h] += from[h - 1];
    sortScratch_.resize(n);
    uint64_t* sorted = sortScratch_.data();
    constexpr size_t kWriteAhead = 8;  // the scatter's lines are fetched ahead, as in the grid's
    const uint64_t* keys = current_.data();
    // The two halves of the list in turn: pairs next to each other often share their lower
    // handle, and each would wait for the other's count to be stored; the insertion below puts
    // each handle's pairs in order whatever order the scatter leaves them in.
    const size_t half = n / 2;
    for (size_t i = 0; i < half; ++i) {
        if (i + kWriteAhead < half) {
            __builtin_prefetch(&sorted[from[keys[i + kWriteAhead] >> 32]], 1);
            __builtin_prefetch(&sorted[from[keys[half + i + kWriteAhead] >> 32]], 1);
        }
        const uint64_t a = keys[i], b = keys[half + i];
        sorted[from[a >> 32]++] = a;
        sorted[from[b >> 32]++] = b;
    }
    if (n % 2 != 0) sorted[from[keys[n - 1] >> 32]++] = keys[n - 1];
    // Ordered by lower handle: an insertion sort moves entries only within one handle's pairs.
    // The two largest keys so far are held in registers (sorted[0, i - 2), then second, then top
    // are the first i keys in order): each new key goes through them by compare-exchanges,
    // without a branch, and the smallest of the three is written below. A handle's pairs arrive
    // in any order; only a key below three or more of its handle's earlier pairs walks further
    // down, which is a branch. Nothing waits on the store of the step before, as an exchange
    // with the neighbour in memory would.
    uint64_t second = std::min(sorted[0], sorted[1]), top = std::max(sorted[0], sorted[1]);
    for (size_t i = 2; i < n; ++i) {
        const uint64_t key = sorted[i];
        const uint64_t low = std::min(key, second);
        second = std::min(std::max(key, second), top);  // the middle one of key, second, top
        top = std::max(key, top);
        size_t j = i - 2;
        while (j > 0 && sorted[j - 1] > low) {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = low;
    }
    sorted[n - 2] = second;
    sorted[n - 1] = top;
    current_.swap(sortScratch_);
}

void PhysicsWorld::Diff() {
    // One merge of the two sorted lists: exits (a pair that ended, between colliders that are
    // both still here and valid) in pair order, then enters in pair order. The exits are kept
    // or dropped after the merge, reading the proxies a few exits ahead (they are all over
    // broad_).
    events_.clear();
    enters_.clear();
    auto handlesOf = [](uint64_t key) {
        return std::pair{static_cast<int32_t>(key >> 32), static_cast<int32_t>(key & 0xffffffffu)};
    };
    const uint64_t* before = previous_.data();
    const uint64_t* now = current_.data();
    const size_t nb = previous_.size(), nn = current_.size();
    size_t i = 0, j = 0;
    while (i < nb && j < nn) {
        const uint64_t p = before[i], c = now[j];
        if (p == c) {
            ++i;
            ++j;
        } else if (p < c) {
            ++i;
            auto [a, b] = handlesOf(p);
            events_.push_back({a, b, false});
        } else {
            ++j;
            auto [a, b] = handlesOf(c);
            enters_.push_back({a, b, true});
        }
    }
    for (; i < nb; ++i) {
        auto [a, b] = handlesOf(before[i]);
        events_.push_back({a, b, false});
    }
    for (; j < nn; ++j) {
        auto [a, b] = handlesOf(now[j]);
        enters_.push_back({a, b, true});
    }
    constexpr size_t kAhead = 8;
    const size_t exits = events_.size();
    size_t kept = 0;
    for (size_t e = 0; e < exits; ++e) {
        if (e + kAhead < exits) {
            for (const int32_t h : {events_[e + kAhead].handleA, events_[e + kAhead].handleB}) {
                const int32_t index = handles_[static_cast<size_t>(h)];  // pair handles are in range
                if (index >= 0) Prefetch(&broad_[static_cast<size_t>(index)].valid);
            }
        }
        const Event ev = events_[e];
        if (Alive(ev.handleA) && Alive(ev.handleB)) events_[kept++] = ev;
    }
    events_.resize(kept);
    events_.insert(events_.end(), enters_.begin(), enters_.end());
}

namespace {

template <class Event>
uint8_t HookOf(const Event& e) {
    return e.enter ? kHearsEnter : kHearsExit;
}

}  // namespace

void PhysicsWorld::Dispatch() {
    // Handlers may switch colliders off, destroy objects or make new ones: every event is checked
    // against the registration of both colliders just before each call.
    // Most objects hear nothing (only a type that overrides a trigger hook hears that hook, see
    // Component::triggerHooks): a side whose object does not hear the event gets no calls, and an
    // event that neither hears is dropped from the physics world's own tables, which are read a
    // few events ahead. The objects of an event that one side hears are read ahead too, both of
    // them: the object and collider, then the components (found through the object). The side
    // that does not hear is read as well, as a handler looks at what met it (its tag, its
    // components: a unit's hit volume asks a bullet whose side it is on, through many bullets of
    // its own side that pass through it).
    const size_t count = events_.size();
    auto indexOf = [&](int32_t handle) -> int32_t {
        return handle >= 0 && static_cast<size_t>(handle) < handles_.size() ? handles_[static_cast<size_t>(handle)] : -1;
    };
    // Whether proxy i may hear the hook, without looking again (a stale entry may).
    auto mayHear = [&](int32_t i, uint64_t attached, uint8_t hook) {
        const uint64_t h = hearing_[static_cast<size_t>(i)];
        return (h & hook) != 0 || (h >> 2) != attached;
    };
    // The proxies of an event that a side may hear, or false.
    auto heard = [&](const Event& ev, uint64_t attached, int32_t& ia, int32_t& ib) {
        ia = indexOf(ev.handleA);
        ib = indexOf(ev.handleB);
        return ia >= 0 && ib >= 0 && (mayHear(ia, attached, HookOf(ev)) || mayHear(ib, attached, HookOf(ev)));
    };
    constexpr size_t kHandlesAhead = 32, kHearingAhead = 20, kObjectsAhead = 12, kComponentsAhead = 6;
    for (size_t e = 0; e < count; ++e) {
        const uint64_t attached = GameObject::triggerHearersAttached();
        if (e + kHandlesAhead < count) {
            const Event& ahead = events_[e + kHandlesAhead];
            Prefetch(&handles_[static_cast<size_t>(ahead.handleA)]);  // event handles are in range
            Prefetch(&handles_[static_cast<size_t>(ahead.handleB)]);
        }
        if (e + kHearingAhead < count) {
            const Event& ahead = events_[e + kHearingAhead];
            for (const int32_t h : {ahead.handleA, ahead.handleB}) {
                if (const int32_t i = indexOf(h); i >= 0) Prefetch(&hearing_[static_cast<size_t>(i)]);
            }
        }
        if (e + kObjectsAhead < count) {
            int32_t ia, ib;
            if (heard(events_[e + kObjectsAhead], attached, ia, ib)) {
                for (const int32_t i : {ia, ib}) {
                    const Proxy& p = proxies_[static_cast<size_t>(i)];
                    const char* object = reinterpret_cast<const char*>(p.object);
                    for (size_t line = 0; line < sizeof(GameObject); line += 64) Prefetch(object + line);
                    Prefetch(p.collider);
                    Prefetch(&broad_[static_cast<size_t>(i)]);  // read by Alive
                }
            }
        }
        if (e + kComponentsAhead < count) {
            int32_t ia, ib;
            if (heard(events_[e + kComponentsAhead], attached, ia, ib)) {
                for (const int32_t i : {ia, ib}) {
                    const GameObject* object = proxies_[static_cast<size_t>(i)].object;
                    for (uint32_t slot = 0; slot < object->componentSlots(); ++slot) {
                        // Both ends: a component's own fields may straddle two lines. A removed
                        // component leaves an empty slot.
                        const char* c = reinterpret_cast<const char*>(object->componentAt(slot));
                        if (c == nullptr) continue;
                        Prefetch(c);
                        Prefetch(c + sizeof(Component) - 1);
                    }
                }
            }
        }
        const Event ev = events_[e];
        const uint8_t hook = HookOf(ev);
        {
            // Unregistered, or heard by neither: nothing to send, and nothing changes on the way.
            const int32_t ia = indexOf(ev.handleA), ib = indexOf(ev.handleB);
            if (ia < 0 || ib < 0) continue;
            if (!mayHear(ia, attached, hook) && !mayHear(ib, attached, hook)) continue;
        }
        if (!Alive(ev.handleA) || !Alive(ev.handleB)) continue;
        size_t ia = static_cast<size_t>(handles_[static_cast<size_t>(ev.handleA)]);
        size_t ib = static_cast<size_t>(handles_[static_cast<size_t>(ev.handleB)]);
        if (Hears(ia, hook)) {
            SendTo(*proxies_[ia].collider, *proxies_[ib].collider, ev.enter, ev.handleA, ev.handleB);
            if (!Alive(ev.handleA) || !Alive(ev.handleB)) continue;
            ia = static_cast<size_t>(handles_[static_cast<size_t>(ev.handleA)]);
            ib = static_cast<size_t>(handles_[static_cast<size_t>(ev.handleB)]);
        }
        if (Hears(ib, hook)) SendTo(*proxies_[ib].collider, *proxies_[ia].collider, ev.enter, ev.handleB, ev.handleA);
    }
}

void PhysicsWorld::SendTo(Collider& receiverSide, Collider& other, bool enter, int32_t selfHandle,
                          int32_t otherHandle) {
    // A registered collider is enabled on a live, active object (it leaves the registry before
    // its object can be freed), so while both handles stay registered both colliders and their
    // objects are valid. Each call may change that: the handles are checked before every call.
    GameObject& go = receiverSide.gameObject();
    const size_t slots = go.componentSlots();  // components added by a handler start next step
    for (uint32_t slot = 0; slot < slots; ++slot) {
        if (!Alive(selfHandle) || !Alive(otherHandle)) return;
        if (go.destroyPending() || other.gameObject().destroyPending()) return;
        Component* c = go.componentAt(slot);
        // The collider's own hooks and those of any type that does not override them are empty.
        if (c == nullptr || c->destroyed() || (c->triggerHooks() & (enter ? kHearsEnter : kHearsExit)) == 0) continue;
        if (enter) {
            world_.Dispatch(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
        } else {
            world_.Dispatch(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
        }
    }
}

// ---------------------------------------------------------------- ray casts

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    const float len = glm::length(ray.direction);
    if (!(len > 1e-12f) || !std::isfinite(len) || !Finite(ray.origin)) {
        Log::Warning("Raycast from ({}, {}, {}) along ({}, {}, {}) hits nothing: the origin must be finite and the "
                     "direction non-zero",
                     ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y, ray.direction.z);
        return false;
    }
    if (!(maxDistance >= 0.0f)) return false;
    const glm::vec3 d = ray.direction / len;
    const glm::vec3 inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
    float best = std::min(maxDistance, kInfinity);
    bool found = false;
    for (size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        const GameObject& go = *p.object;
        if ((layerMask & (1u << static_cast<uint32_t>(go.layer()))) == 0) continue;
        RefreshProxy(i);
        if (!broad_[i].valid) continue;
        // Slab test against the bounds first: most colliders are far from the ray.
        const Aabb& b = broad_[i].box;
        float t0 = 0.0f, t1 = best;
        bool miss = false;
        for (int k = 0; k < 3 && !miss; ++k) {
            if (d[k] == 0.0f) {
                miss = ray.origin[k] < b.min[k] || ray.origin[k] > b.max[k];
                continue;
            }
            float ta = (b.min[k] - ray.origin[k]) * inv[k];
            float tb = (b.max[k] - ray.origin[k]) * inv[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            miss = t0 > t1;
        }
        if (miss) continue;
        float distance;
        glm::vec3 normal;
        if (RayHit(ShapeOf(i), ray.origin, d, best, distance, normal)) {
            best = distance;
            found = true;
            hit.collider = p.collider;
            hit.distance = distance;
            hit.normal = normal;
            hit.point = ray.origin + d * distance;
        }
    }
    return found;
}

}  // namespace Kestrune::Engine
