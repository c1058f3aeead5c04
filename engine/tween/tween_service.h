// The tween service: moves, rotations, scales, jumps, punches, shakes, plain values and bound
// properties (colour, opacity, field of view, fill amount ...) eased over time, sequences of them
// and delayed calls, in game time or real time. It is a World subsystem (World::Get<TweenService>())
// stepped in frame phase 5, after Update and before LateUpdate.
//
//   auto& tweens = world.Get<TweenService>();
//   tweens.Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([&] { ... });
//
// Rules game code can count on:
// - A tween's start value is read when it starts (after its delay), so a tween queued behind
//   another starts from where the first one left off.
// - A tween made during Update moves in the same frame; one made inside a tween callback moves
//   from the next frame. A tween of zero duration takes effect at the next tween update.
// - A tween whose target (object or component) is destroyed stops silently: no callback, and the
//   target is never touched again.
// - Callbacks may start and stop any tween, their own included.
// - Records are pooled: starting and finishing tweens allocates nothing once the pool has grown
//   (callbacks whose captures fit SmallFunction's buffer, 48 bytes, included).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/subsystem.h"
#include "engine/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/small_function.h"
#include "engine/tween/tween_record.h"
#include "platform/assert.h"

namespace Kestrune::Engine {

class TweenService;
class World;

enum class RotateMode {
    Shortest,   // the shortest way to the target rotation (quaternion slerp)
    Beyond360,  // Euler angles interpolated as numbers: (0, 720, 0) from 0 is two full turns
};

// A handle to a tween, a sequence or a delayed call. Cheap to copy; once the tween has ended or
// was killed every call on it does nothing and IsActive() is false, even after its pool slot has
// been reused. A handle must not outlive the world whose service made it.
class Tween {
public:
    Tween() = default;
    // A handle copied while Instantiate copies a component comes out empty: the copy has not
    // started the original's tweens and must not stop them.
    Tween(const Tween& other) { CopyFrom(other); }
    Tween& operator=(const Tween& other) {
        CopyFrom(other);
        return *this;
    }

    // Running or waiting for its delay, and its target still alive.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Easing of each play; default: the service's default easing (out-quad). `overshoot` is for
    // the back curves.
    Tween& SetEase(Ease ease, float overshoot = kDefaultBackOvershoot);
    // Seconds to wait before the first play, default 0.
    Tween& SetDelay(float seconds);
    // Plays in all (1 by default; -1 endless) and how loops follow each other.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: steps with real time, unaffected by the time scale. Default false (game time).
    Tween& SetRealTime(bool realTime = true);
    // true: the end value is an offset from the start value. Default false.
    Tween& SetRelative(bool relative = true);
    // Ties a tween without a target (a value tween, a delayed call) to an object's or component's
    // lifetime: it stops silently when that target is destroyed, and Kill(target) stops it.
    Tween& SetTarget(GameObject& target);
    Tween& SetTarget(Component& target);
    // Runs once when the last play ends (not when killed without completing, nor when the target
    // is destroyed). Replaces an earlier one.
    Tween& OnComplete(SmallFunction<void()> callback);
    // Runs after every step that changed the value.
    Tween& OnUpdate(SmallFunction<void()> callback);

    // Stops the tween. complete = true first jumps to its end value and runs OnComplete (for a
    // sequence: every callback and completion still ahead, in order).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Seconds of one play; 0 for a stale handle.
    float duration() const;
    // Seconds since the tween began, delay included; 0 for a stale handle.
    float elapsed() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenService;
    friend class Sequence;
    Tween(TweenService* service, uint32_t index, uint32_t generation)
        : service_(service), index_(index), generation_(generation) {}
    TweenDetail::Record* Live() const;
    void CopyFrom(const Tween& other) {
        if (CloneInProgress()) {
            service_ = nullptr;
            index_ = TweenDetail::kNone;
            generation_ = 0;
        } else {
            service_ = other.service_;
            index_ = other.index_;
            generation_ = other.generation_;
        }
    }

    TweenService* service_ = nullptr;
    uint32_t index_ = TweenDetail::kNone;
    uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks, itself a Tween (delay, loops, kill ...).
// A tween placed in a sequence is stepped by it from then on, on the sequence's clock (game or
// real time); its own delay and loops count as part of its place, so set them before placing it.
// Easing applies to the placed tweens, not to the sequence's clock. An endless tween cannot be
// placed (the sequence would never end): it is refused with an error. A yoyo play of a sequence
// runs its tweens backwards without sending their callbacks again.
class Sequence : public Tween {
public:
    Sequence() = default;
    // Places the tween at the current end of the sequence.
    Sequence& Append(Tween tween);
    // Places the tween where the last appended (or joined) one starts, to run alongside it.
    Sequence& Join(Tween tween);
    // Places the tween at `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, Tween tween);
    // Adds `seconds` of waiting at the end.
    Sequence& AppendInterval(float seconds);
    // A callback at the current end of the sequence (or at `seconds`).
    Sequence& AppendCallback(SmallFunction<void()> callback);
    Sequence& InsertCallback(float seconds, SmallFunction<void()> callback);

private:
    friend class TweenService;
    Sequence(TweenService* service, uint32_t index, uint32_t generation)
        : Tween(service, index, generation) {}
    Sequence& Place(float at, Tween tween, bool isJoin);
};

class TweenService : public Subsystem {
public:
    explicit TweenService(World& world);
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // --- transforms (the target is the transform's object) ---
    Tween Move(Transform& t, const glm::vec3& to, float duration);       // world position
    Tween MoveLocal(Transform& t, const glm::vec3& to, float duration);  // local position
    // One axis only (0 = x, 1 = y, 2 = z); the other axes stay free for other tweens.
    Tween MoveAxis(Transform& t, int axis, float to, float duration, bool local = false);
    // Rotation to Euler angles in degrees (world or local).
    Tween Rotate(Transform& t, const glm::vec3& degrees, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween RotateLocal(Transform& t, const glm::vec3& degrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween Scale(Transform& t, const glm::vec3& to, float duration);  // local scale
    Tween Scale(Transform& t, float uniform, float duration) {
        return Scale(t, glm::vec3(uniform), duration);
    }
    // A move to `to` (world, or local) with `jumps` hops of `height` above the straight path.
    Tween Jump(Transform& t, const glm::vec3& to, float height, int jumps, float duration,
               bool local = false);
    // Punches and shakes follow their own envelope: SetEase does not change them.
    // Oscillations of `punch` (units, or degrees for rotation) that die out and end where they
    // began. vibrations: oscillations over the tween, default 10; elasticity 0..1: how far it
    // swings back behind the start (0: never), default 1.
    Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrations = 10,
                        float elasticity = 1.0f);
    Tween PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrations = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrations = 10,
                     float elasticity = 1.0f);
    // Random jolts of up to `strength` per axis that end where they began. vibrations: jolts per
    // second, default 10; randomness: degrees of spread of each jolt's direction, default 90;
    // fadeOut: strength falls to 0 over the tween, default true. Directions come from the tween
    // service's own generator, not the game's random service, so a shake never shifts the draws
    // of a game rule; a run that makes the same tweens gets the same shakes.
    Tween ShakePosition(Transform& t, const glm::vec3& strength, float duration, int vibrations = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakePosition(Transform& t, float strength, float duration, int vibrations = 10,
                        float randomness = 90.0f, bool fadeOut = true) {
        return ShakePosition(t, glm::vec3(strength), duration, vibrations, randomness, fadeOut);
    }
    Tween ShakeRotation(Transform& t, const glm::vec3& strength, float duration, int vibrations = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeScale(Transform& t, const glm::vec3& strength, float duration, int vibrations = 10,
                     float randomness = 90.0f, bool fadeOut = true);

    // --- values ---
    // A plain number from -> to; onStep(value) runs on every step.
    template <class F>
    Tween To(float from, float to, float duration, F&& onStep);

    // A property of a target object or component: get(target) is read when the tween starts,
    // set(target, value) is written on every step. T is float, glm::vec2, glm::vec3 or glm::vec4
    // (colours). Stops silently when the target is destroyed. A component's tween is one line:
    //   tweens.To(sprite, [](Sprite& s) { return s.color; }, [](Sprite& s, glm::vec4 c) { s.color = c; },
    //             glm::vec4(1, 1, 1, 0), 0.3f);
    template <class T, class Target, class Get, class Set>
    Tween To(Target& target, Get&& get, Set&& set, const T& to, float duration);

    // --- timelines ---
    Sequence CreateSequence();
    // Runs `callback` after `seconds` of game time (or real time). A call that uses a component
    // should be tied to it with SetTarget, so that it is dropped if the component goes first.
    Tween DelayedCall(float seconds, SmallFunction<void()> callback, bool realTime = false);

    // --- control ---
    // Stops every tween on the object (or on its components and transform) / on the component.
    // Returns how many were stopped.
    int Kill(GameObject& target, bool complete = false);
    int Kill(Component& target, bool complete = false);
    int Kill(Transform& target, bool complete = false) { return Kill(target.gameObject(), complete); }
    int KillAll(bool complete = false);

    // No tween left on a destroyed object or component that the next step would still move (see
    // World::DestroyedButPresent): a failed KESTRUNE_ASSERT otherwise. Checked between frames in
    // Debug and sanitizer builds; nothing in Release.
    void CheckTargetsAlive() const
#if defined(KESTRUNE_ASSERTS)
        ;
#else
    {
    }
#endif

    // Tweens, sequences and delayed calls running or waiting (tweens inside sequences not counted).
    int activeCount() const;
    // Records allocated (running or pooled for reuse).
    size_t poolSize() const {
        return chunks_.size() * kChunkSize;
    }

    Ease defaultEase() const {
        return defaultEase_;
    }
    void SetDefaultEase(Ease ease) {
        defaultEase_ = ease;
    }

    void FrameStep(float deltaTime, float unscaledDeltaTime) override;

private:
    friend class Tween;
    friend class Sequence;
    using Record = TweenDetail::Record;
    static constexpr uint32_t kChunkSize = 256;  // records per pool chunk; chunks never move

    Record& At(uint32_t index) const {
        KESTRUNE_ASSERT(index / kChunkSize < chunks_.size(),
                        "tween record index past the pool: a handle used on a service that did not make it "
                        "(keep a handle within its world)");
        return (*chunks_[index / kChunkSize])[index % kChunkSize];
    }
    Tween Make(TweenDetail::Kind kind, float duration);
    Tween MakeTransform(TweenDetail::Kind kind, TweenDetail::Channel channel, Transform& t,
                        const glm::vec4& to, float duration);
    void SetTargetOf(Record& r, ObjectId id, uint32_t slot);
    Tween MakeProperty(void* target, bool isComponent, float duration, const glm::vec4& to,
                       SmallFunction<glm::vec4(void*)> get, SmallFunction<void(void*, const glm::vec4&)> set);

    // Stepping.
    void Advance(uint32_t index, float dt);
    // Puts the record in its state at `time` (seconds since it began); `fire` sends completions.
    void Seek(uint32_t index, float time, bool fire);
    void SeekTween(uint32_t index, float time, bool fire);
    void SeekSequence(uint32_t index, float time, bool fire);
    void SeekChildren(uint32_t index, float position, bool fire);
    struct PlayPoint {
        int loop;
        float frac;
    };
    static PlayPoint PlayPosition(const TweenDetail::Record& r, float time);
    // OnUpdate, then OnComplete once the last play has ended (when `fire`).
    void FinishStep(uint32_t index, uint32_t generation, float time, bool fire);
    void ResetChildren(uint32_t index);
    void Capture(Record& r, void* target);
    void Apply(Record& r, void* target, float eased, float linear);
    void* ResolveTarget(const Record& r) const;
    bool IsLive(uint32_t index, uint32_t generation) const {
        const Record& r = At(index);
        return r.generation == generation && r.state == TweenDetail::State::Live;
    }

    // Lifetime.
    void KillRecord(uint32_t index, bool complete);
    void MarkKilled(uint32_t index);
    void Free(uint32_t index);
    void Reclaim();
    bool Targets(const Record& r, ObjectId id, uint32_t slot, bool anySlot) const;
    int KillMatching(ObjectId id, uint32_t slot, bool anySlot, bool complete);
    uint32_t NextSeed();

    World& world_;
    Ease defaultEase_ = Ease::OutQuad;
    std::vector<std::unique_ptr<std::array<Record, kChunkSize>>> chunks_;
    std::vector<uint32_t> free_;
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    std::vector<Entry> active_;         // top-level records in start order
    std::vector<uint32_t> toFree_;      // killed during a step, freed after it
    int stepping_ = 0;                  // > 0 while callbacks may be on the stack
    uint32_t seedState_ = 0x9e3779b9u;  // shake seeds
};

// ---------------------------------------------------------------- templates

namespace TweenDetail {
template <class T>
glm::vec4 ToVec4(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        return {v, 0.0f, 0.0f, 0.0f};
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        return {v, 0.0f, 0.0f};
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return {v, 0.0f};
    } else {
        static_assert(std::is_same_v<T, glm::vec4>,
                      "a property tween takes float, glm::vec2, glm::vec3 or glm::vec4");
        return v;
    }
}
template <class T>
T FromVec4(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.x;
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        return {v.x, v.y};
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return {v.x, v.y, v.z};
    } else {
        return v;
    }
}
}  // namespace TweenDetail

template <class F>
Tween TweenService::To(float from, float to, float duration, F&& onStep) {
    Tween t = Make(TweenDetail::Kind::Value, duration);
    Record& r = At(t.index_);
    r.from = {from, 0.0f, 0.0f, 0.0f};
    r.base = r.from;
    r.to = {to, 0.0f, 0.0f, 0.0f};
    r.setter = [f = std::forward<F>(onStep)](void*, const glm::vec4& v) mutable { f(v.x); };
    return t;
}

template <class T, class Target, class Get, class Set>
Tween TweenService::To(Target& target, Get&& get, Set&& set, const T& to, float duration) {
    static_assert(std::is_base_of_v<Component, Target> || std::is_same_v<Target, GameObject>,
                  "a property tween's target is a Component or a GameObject");
    constexpr bool isComponent = std::is_base_of_v<Component, Target>;
    auto cast = [](void* p) -> Target& {
        if constexpr (isComponent) {
            return *static_cast<Target*>(static_cast<Component*>(p));
        } else {
            return *static_cast<GameObject*>(p);
        }
    };
    void* raw;
    if constexpr (isComponent) {
        raw = static_cast<Component*>(&target);
    } else {
        raw = &target;
    }
    return MakeProperty(
        raw, isComponent, duration, TweenDetail::ToVec4<T>(to),
        [g = std::forward<Get>(get), cast](void* p) mutable {
            return TweenDetail::ToVec4<T>(static_cast<T>(g(cast(p))));
        },
        [s = std::forward<Set>(set), cast](void* p, const glm::vec4& v) mutable {
            s(cast(p), TweenDetail::FromVec4<T>(v));
        });
}

}  // namespace Kestrune::Engine
