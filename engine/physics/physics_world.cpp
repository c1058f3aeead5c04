// The physics step (integrate, refresh shapes, broad phase, exact tests, enter/exit by comparing
// this step's sorted pair list with the last one) and ray casts; the pair finding itself is in
// physics_world_pairs.cpp. See physics_world.h for the rules.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/game_object.h"
#include "engine/physics/wide_float.h"
#include "engine/world.h"
#include "platform/assert.h"
#include "platform/log.h"

namespace Kestrune::Engine {

using Platform::Log;

namespace {

// Reads ahead: the objects of a dense list are scattered over the heap, and each step visits
// all of them.
inline void Prefetch(const void* p) {
    __builtin_prefetch(p);
}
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

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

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
            if (!(cap.radius() > 0.0f) || !std::isfinite(cap.radius()))
                return "its radius must be a finite number above 0";
            if (!(cap.height() > 0.0f) || !std::isfinite(cap.height()))
                return "its height must be a finite number above 0";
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

// The collider's shape in a frame whose origin is put at the world origin; ShapeOf places it.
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

}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      vectorLanes_(std::is_same_v<Wide::Native, Wide::Portable::Lanes> ? VectorLanes::Portable
                                                                       : VectorLanes::Sse) {}

PhysicsWorld::~PhysicsWorld() {
    for (Proxy& p : proxies_)
        p.collider->handle_ = -1;
    for (RigidBody* b : bodies_)
        b->index_ = -1;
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
    if (c.handle_ >= 0)
        broad_[static_cast<size_t>(handles_[static_cast<size_t>(c.handle_)])].trigger = c.isTrigger_;
}

void PhysicsWorld::NoteShapeChanged(const Collider& c) {
    if (c.handle_ >= 0)
        motion_[static_cast<size_t>(handles_[static_cast<size_t>(c.handle_)])].shapeChanged = true;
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
    bodyFrames_.push_back(
        {&b.transform(), object, b.transform().version(), b.gameObject().parent() == nullptr});
    if (object >= bodiesOnObject_.size())
        bodiesOnObject_.resize(std::max<size_t>(object + 1, bodiesOnObject_.size() * 2), 0);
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
    if (ObjectColliders& moved = collidersOnObject_[bodyFrames_[index].object];
        moved.body == static_cast<int32_t>(last)) {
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

bool PhysicsWorld::MovesFinitely(RigidBody& body) {
    if (Finite(body.velocity) && Finite(body.angularVelocity)) {
        body.warned_ = false;
        return true;
    }
    if (!body.warned_) {
        body.warned_ = true;
        Log::Warning(
            "RigidBody on '{}' is not moved: its velocity or angular velocity is not a finite "
            "number (look for a division by zero where it is set)",
            body.gameObject().name());
    }
    return false;
}

void PhysicsWorld::Integrate(float dt) {
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        ReadAheadBodies(i);
        RigidBody& body = *bodies_[i];
        if (body.isKinematic || !MovesFinitely(body)) continue;
        IntegrateBody(i, dt);
    }
}

void PhysicsWorld::ReadAheadBodies(size_t i) const {
    // Two stages: the physics world's own lines of a body's proxy well ahead, then the body and the
    // transform's position and version nearer. Nothing registers or leaves during the pass, so a
    // body frame's single collider handle is registered.
    constexpr size_t kProxyAhead = 32, kObjectAhead = 16;
    const size_t n = bodies_.size();
    if (i + kProxyAhead < n) {
        if (const int32_t single = bodyFrames_[i + kProxyAhead].single; single >= 0) {
            const size_t k = static_cast<size_t>(handles_[static_cast<size_t>(single)]);
            Prefetch(&motion_[k]);
            __builtin_prefetch(&broad_[k], 1);
        }
    }
    if (i + kObjectAhead < n) {
        const RigidBody* body = bodies_[i + kObjectAhead];
        Prefetch(&body->velocity);
        Prefetch(&body->isKinematic);
        // The transform (Transform::version reads its own parent link), and the object's children
        // just before it, which a move reads to mark them.
        const char* t = reinterpret_cast<const char*>(bodyFrames_[i + kObjectAhead].transform);
        Prefetch(t - 1);
        Prefetch(t);
        Prefetch(t + 31);
    }
}

void PhysicsWorld::IntegrateBody(size_t i, float dt) {
    const RigidBody& body = *bodies_[i];
    const glm::vec3 v = body.velocity;
    const glm::vec3 w = body.angularVelocity;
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
    // A root is moved by no other body, so its pose is final for this step: refresh its collider
    // now, while its object is in the cache, instead of reading it again below. Only a root body
    // with one collider (frame.single) is refreshed here.
    if (!root || frame.single < 0) return;
    const size_t k = static_cast<size_t>(handles_[static_cast<size_t>(frame.single)]);
    Motion& m = motion_[k];
    // Moved and not turned, and nothing else changed since the last refresh: the shape keeps its
    // orientation and size, so one translation places it. A body that stands still keeps the very
    // shape that its last refresh placed at the same point.
    if (rate == 0.0f && m.transformVersion == before && !m.shapeChanged && broad_[k].valid) {
        const glm::vec3 origin = t.localPosition();
        if (Finite(origin)) {
            m.transformVersion = frame.version;  // read just above, nothing has changed since
            if (moves) SetShape(k, origin);
            NoteRefreshed(k, frame.object);  // a root's body is its own
            return;
        }
    }
    RefreshFully(k, frame.object);
}

void PhysicsWorld::SetShape(size_t i, const glm::vec3& origin) {
    Motion& m = motion_[i];
    m.origin = origin;
    // The translation of ShapeOf, on the copies in Motion; a box needs its axes.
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
        const bool finite =
            Finite(m.a + f.origin) && (m.kind == ColliderShape::Box || Finite(m.b + f.origin));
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
        Log::Warning("{} on '{}' is left out of physics: {}; fix the value where it is set", c.TypeName(),
                     go.name(), bad);
    }
}

void PhysicsWorld::RefreshFully(size_t i, uint32_t bodyOwner) {
    RefreshProxy(i);
    NoteRefreshed(i, bodyOwner);
}

void PhysicsWorld::RefreshFully(size_t i) {
    RefreshFully(i, BodyOwnerOf(*proxies_[i].object));
}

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
                KESTRUNE_ASSERT(
                    h >= 0 && static_cast<size_t>(h) < handles_.size(),
                    "an event names an unknown handle: events are made from registered pairs only");
                const int32_t index = handles_[static_cast<size_t>(h)];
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

int32_t PhysicsWorld::IndexOf(int32_t handle) const {
    return handle >= 0 && static_cast<size_t>(handle) < handles_.size()
               ? handles_[static_cast<size_t>(handle)]
               : -1;
}

bool PhysicsWorld::MayHear(int32_t i, uint64_t attached, uint8_t hook) const {
    // A stale entry (made before hearers were last attached) may hear: Hears looks again.
    const uint64_t h = hearing_[static_cast<size_t>(i)];
    return (h & hook) != 0 || (h >> 2) != attached;
}

bool PhysicsWorld::EitherMayHear(const Event& ev, uint64_t attached, int32_t& ia, int32_t& ib) const {
    ia = IndexOf(ev.handleA);
    ib = IndexOf(ev.handleB);
    return ia >= 0 && ib >= 0 && (MayHear(ia, attached, HookOf(ev)) || MayHear(ib, attached, HookOf(ev)));
}

void PhysicsWorld::Dispatch() {
    // Handlers may switch colliders off, destroy objects or make new ones: every event is checked
    // against the registration of both colliders just before each call. Most objects hear nothing
    // (only a type that overrides a trigger hook hears that hook, see Component::triggerHooks): a
    // side whose object does not hear the event gets no calls, and an event that neither hears is
    // dropped from the physics world's own tables. Both objects of an event that one side hears are
    // read, as a handler looks at what met it (its tag, its components).
    for (size_t e = 0; e < events_.size(); ++e) {
        const uint64_t attached = GameObject::triggerHearersAttached();
        const Event ev = events_[e];
        const uint8_t hook = HookOf(ev);
        int32_t ia, ib;
        if (!EitherMayHear(ev, attached, ia, ib)) continue;
        if (!Alive(ev.handleA) || !Alive(ev.handleB)) continue;
        if (Hears(static_cast<size_t>(ia), hook)) {
            SendTo(*proxies_[ia].collider, *proxies_[ib].collider, ev.enter, ev.handleA, ev.handleB);
            // The handler may have changed the tables: look both sides up again.
            if (!Alive(ev.handleA) || !Alive(ev.handleB)) continue;
            ia = handles_[static_cast<size_t>(ev.handleA)];
            ib = handles_[static_cast<size_t>(ev.handleB)];
        }
        if (Hears(static_cast<size_t>(ib), hook))
            SendTo(*proxies_[ib].collider, *proxies_[ia].collider, ev.enter, ev.handleB, ev.handleA);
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
        if (c == nullptr || c->destroyed() || (c->triggerHooks() & (enter ? kHearsEnter : kHearsExit)) == 0)
            continue;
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
        Log::Warning(
            "Raycast from ({}, {}, {}) along ({}, {}, {}) hits nothing: the origin must be finite and the "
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
