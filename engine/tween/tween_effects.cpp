// What each kind of tween does to its target: the factories of TweenService, the start values
// they capture and the value they apply at a given progress.
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

using TweenDetail::Channel;
using TweenDetail::Kind;
using TweenDetail::Record;

namespace {

constexpr float kPi = 3.14159265358979f;

// Rotations come back as Euler angles wrapped to [0, 360), so an object turned by -10 degrees
// reads as 350. Tweens that interpolate these numbers start from the wrapped value.
glm::vec3 Read(const Transform& t, Channel channel) {
    switch (channel) {
        case Channel::Position:
            return t.position();
        case Channel::LocalPosition:
            return t.localPosition();
        case Channel::Rotation:
            return t.eulerAngles();
        case Channel::LocalRotation:
            return t.localEulerAngles();
        case Channel::LocalScale:
            return t.localScale();
    }
    return {};
}

// The counterpart of Read. World channels go through the parent's current pose on each write, so a
// child keeps to its world path even while its parent moves. Angles past 360 are fine here, as
// EulerDegrees takes any angle.
void Write(Transform& t, Channel channel, const glm::vec3& v) {
    switch (channel) {
        case Channel::Position:
            t.SetPosition(v);
            return;
        case Channel::LocalPosition:
            t.SetLocalPosition(v);
            return;
        case Channel::Rotation:
            t.SetRotation(EulerDegrees(v));
            return;
        case Channel::LocalRotation:
            t.SetLocalRotation(EulerDegrees(v));
            return;
        case Channel::LocalScale:
            t.SetLocalScale(v);
            return;
    }
}

// Any channel but Rotation reads the local rotation, so this is meant for the two rotation
// channels only.
glm::quat ReadQuat(const Transform& t, Channel channel) {
    return channel == Channel::Rotation ? t.rotation() : t.localRotation();
}

// Stored as x, y, z, w, while the glm::quat constructor in Unpack takes w first. The two must stay
// in step, or a captured rotation comes back scrambled.
glm::vec4 Pack(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat Unpack(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

// A number in [0, 1) from a seed and an index (a stateless hash, so any point of a shake can be
// computed on its own).
float Hash01(uint32_t seed, uint32_t i) {
    // Unsigned arithmetic wraps by definition, so the same seed and index give the same number on
    // every platform.
    uint32_t h = seed ^ (i * 0x9e3779b1u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and never rounds up to 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// For a shake `count` is a rate per second: 10 over 0.5 s gives 5 points. At least 2 are needed,
// because points 0 and `points` are both at rest and with 1 there would be nothing between them to
// move to.
int ShakePoints(const Record& r) {
    return std::max(2, static_cast<int>(static_cast<float>(r.count) * r.duration));
}

// Offset of shake point j of `points`: 0 at both ends, directions that swing roughly opposite
// each time with `randomness` degrees of spread.
glm::vec3 ShakePoint(const Record& r, int j, int points) {
    if (j <= 0 || j >= points) return glm::vec3(0.0f);
    // With 5 points the fade gives 0.8 at point 1 and 0.2 at point 4.
    const float magnitude = r.fadeOut ? 1.0f - static_cast<float>(j) / static_cast<float>(points) : 1.0f;
    const float spread = std::clamp(r.p0, 0.0f, 180.0f);
    // A start angle fixed for the whole shake, half a turn more for each point, then up to
    // `spread` degrees either way. With a spread of 0 the points alternate along one line.
    const float a = (Hash01(r.seed, 0xffffu) * 360.0f + static_cast<float>(j) * 180.0f +
                     (Hash01(r.seed, static_cast<uint32_t>(j)) * 2.0f - 1.0f) * spread) *
                    (kPi / 180.0f);
    // The tilt out of the XY plane, at most 90 degrees. The changed seed keeps it independent of
    // the angle above.
    const float b = (Hash01(r.seed ^ 0x5bd1e995u, static_cast<uint32_t>(j)) * 2.0f - 1.0f) *
                    std::min(spread, 90.0f) * (kPi / 180.0f);
    const glm::vec3 direction(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
    // The unit direction is scaled per axis, so a strength of 0 on an axis keeps that axis still.
    return glm::vec3(r.to) * magnitude * direction;
}

}  // namespace

// ---------------------------------------------------------------- factories

Tween TweenService::MakeTransform(Kind kind, Channel channel, Transform& t, const glm::vec4& to,
                                  float duration) {
    // The shared start of every transform tween. The record keeps the object's id rather than a
    // pointer to the transform, and kObjectSlot tells Capture and Apply that the target they are
    // handed is a GameObject. What `to` means depends on the kind: an end value, Euler degrees or
    // a strength.
    Tween tween = Make(kind, duration);
    Record& r = At(tween.index_);
    SetTargetOf(r, t.gameObject().id(), Ref<GameObject>::kObjectSlot);
    r.channel = channel;
    r.to = to;
    return tween;
}

Tween TweenService::Move(Transform& t, const glm::vec3& to, float duration) {
    return MakeTransform(Kind::Move, Channel::Position, t, glm::vec4(to, 0.0f), duration);
}

Tween TweenService::MoveLocal(Transform& t, const glm::vec3& to, float duration) {
    return MakeTransform(Kind::Move, Channel::LocalPosition, t, glm::vec4(to, 0.0f), duration);
}

Tween TweenService::MoveAxis(Transform& t, int axis, float to, float duration, bool local) {
    // Must come before `axis` is used as an index and as a shift count below.
    if (axis < 0 || axis > 2) {
        Platform::Log::Error("tween: MoveAxis axis {} on '{}' is not 0 (x), 1 (y) or 2 (z); using y", axis,
                             t.gameObject().name());
        axis = 1;
    }
    glm::vec4 target(0.0f);
    target[axis] = to;
    Tween tween =
        MakeTransform(Kind::Move, local ? Channel::LocalPosition : Channel::Position, t, target, duration);
    // One bit per axis (z gives 4). Apply leaves the axes outside the mask as they are, so the
    // zeros in `target` are never applied and tweens on different axes of one object can run side
    // by side.
    At(tween.index_).axisMask = static_cast<uint8_t>(1u << axis);
    return tween;
}

Tween TweenService::Rotate(Transform& t, const glm::vec3& degrees, float duration, RotateMode mode) {
    Tween tween = MakeTransform(Kind::Rotate, Channel::Rotation, t, glm::vec4(degrees, 0.0f), duration);
    // Decides what `from` and `to` hold after Capture: Euler angles if set, packed quaternions if
    // not.
    At(tween.index_).beyond360 = mode == RotateMode::Beyond360;
    return tween;
}

Tween TweenService::RotateLocal(Transform& t, const glm::vec3& degrees, float duration, RotateMode mode) {
    Tween tween = MakeTransform(Kind::Rotate, Channel::LocalRotation, t, glm::vec4(degrees, 0.0f), duration);
    At(tween.index_).beyond360 = mode == RotateMode::Beyond360;
    return tween;
}

Tween TweenService::Scale(Transform& t, const glm::vec3& to, float duration) {
    // A scale is a plain vector, so it runs as a Move on another channel.
    return MakeTransform(Kind::Move, Channel::LocalScale, t, glm::vec4(to, 0.0f), duration);
}

Tween TweenService::Jump(Transform& t, const glm::vec3& to, float height, int jumps, float duration,
                         bool local) {
    if (jumps < 1) {
        Platform::Log::Error("tween: Jump on '{}' with {} jumps; a jump needs at least 1 (using 1)",
                             t.gameObject().name(), jumps);
        jumps = 1;
    }
    Tween tween = MakeTransform(Kind::Jump, local ? Channel::LocalPosition : Channel::Position, t,
                                glm::vec4(to, 0.0f), duration);
    Record& r = At(tween.index_);
    // p0 and count are shared by several kinds: height and hops here, elasticity and swings for a
    // punch, randomness and points per second for a shake.
    r.p0 = height;
    r.count = jumps;
    return tween;
}

namespace {
int CheckedVibrations(int vibrations, const GameObject& go, const char* what) {
    // A count of 0 would make a punch's sine 0 throughout, so a bad count is logged and replaced
    // instead of giving a tween that does nothing visible.
    if (vibrations >= 1) return vibrations;
    Platform::Log::Error("tween: {} on '{}' with {} vibrations; use at least 1 (using 1)", what, go.name(),
                         vibrations);
    return 1;
}
}  // namespace

Tween TweenService::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrations,
                                  float elasticity) {
    Tween tween = MakeTransform(Kind::Punch, Channel::LocalPosition, t, glm::vec4(punch, 0.0f), duration);
    Record& r = At(tween.index_);
    r.count = CheckedVibrations(vibrations, t.gameObject(), "PunchPosition");
    // 1 swings as far behind the start as in front of it, 0 never goes behind it.
    r.p0 = std::clamp(elasticity, 0.0f, 1.0f);
    return tween;
}

Tween TweenService::PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrations,
                                  float elasticity) {
    // The punch is in Euler degrees and is added to the Euler angles captured at the start.
    Tween tween = MakeTransform(Kind::Punch, Channel::LocalRotation, t, glm::vec4(punch, 0.0f), duration);
    Record& r = At(tween.index_);
    r.count = CheckedVibrations(vibrations, t.gameObject(), "PunchRotation");
    r.p0 = std::clamp(elasticity, 0.0f, 1.0f);
    return tween;
}

Tween TweenService::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrations,
                               float elasticity) {
    Tween tween = MakeTransform(Kind::Punch, Channel::LocalScale, t, glm::vec4(punch, 0.0f), duration);
    Record& r = At(tween.index_);
    r.count = CheckedVibrations(vibrations, t.gameObject(), "PunchScale");
    r.p0 = std::clamp(elasticity, 0.0f, 1.0f);
    return tween;
}

Tween TweenService::ShakePosition(Transform& t, const glm::vec3& strength, float duration, int vibrations,
                                  float randomness, bool fadeOut) {
    Tween tween = MakeTransform(Kind::Shake, Channel::LocalPosition, t, glm::vec4(strength, 0.0f), duration);
    Record& r = At(tween.index_);
    r.count = CheckedVibrations(vibrations, t.gameObject(), "ShakePosition");
    // Stored as given; ShakePoint clamps it to [0, 180].
    r.p0 = randomness;
    r.fadeOut = fadeOut;
    // The path follows from the seed and the record's settings alone, so no state is carried from
    // one step to the next.
    r.seed = NextSeed();
    return tween;
}

Tween TweenService::ShakeRotation(Transform& t, const glm::vec3& strength, float duration, int vibrations,
                                  float randomness, bool fadeOut) {
    Tween tween = ShakePosition(t, strength, duration, vibrations, randomness, fadeOut);
    // The channel must be switched before Capture runs, since Capture reads the start value from
    // it. The strength then counts as Euler degrees.
    At(tween.index_).channel = Channel::LocalRotation;
    return tween;
}

Tween TweenService::ShakeScale(Transform& t, const glm::vec3& strength, float duration, int vibrations,
                               float randomness, bool fadeOut) {
    Tween tween = ShakePosition(t, strength, duration, vibrations, randomness, fadeOut);
    At(tween.index_).channel = Channel::LocalScale;
    return tween;
}

Tween TweenService::MakeProperty(void* target, bool isComponent, float duration, const glm::vec4& to,
                                 SmallFunction<glm::vec4(void*)> get,
                                 SmallFunction<void(void*, const glm::vec4&)> set) {
    // The casts from void* are unchecked: `isComponent` must match what `target` points to, and a
    // component must have been passed as a Component*, not as a pointer to its derived class.
    Tween tween = Make(Kind::Property, duration);
    Record& r = At(tween.index_);
    if (isComponent) {
        auto* c = static_cast<Component*>(target);
        SetTargetOf(r, c->gameObject().id(), c->slot());
    } else {
        SetTargetOf(r, static_cast<GameObject*>(target)->id(), Ref<GameObject>::kObjectSlot);
    }
    r.to = to;
    // SmallFunction cannot be copied, so both callables are moved into the record.
    r.getter = std::move(get);
    r.setter = std::move(set);
    return tween;
}

// ---------------------------------------------------------------- start values and steps

void TweenService::Capture(Record& r, void* target) {
    Transform* t = nullptr;
    // For a component target `t` stays null, which suits Property, as it goes through its getter.
    // The kinds that move a transform use `t` unchecked and need a live GameObject here.
    if (target != nullptr && r.targetSlot == Ref<GameObject>::kObjectSlot)
        t = &static_cast<GameObject*>(target)->transform();
    switch (r.kind) {
        case Kind::Call:
        case Kind::Sequence:
            return;
        case Kind::Value:
            // `from` is kept as the record already has it; only the shared steps at the end apply.
            break;
        case Kind::Property:
            r.from = r.getter(target);
            break;
        case Kind::Move:
        case Kind::Jump:
            r.from = glm::vec4(Read(*t, r.channel), 0.0f);
            break;
        case Kind::Rotate:
            if (r.beyond360) {
                r.from = glm::vec4(Read(*t, r.channel), 0.0f);
            } else {
                const glm::quat current = ReadQuat(*t, r.channel);
                const glm::quat turn = EulerDegrees(glm::vec3(r.to));
                r.from = Pack(current);
                // Replaces the Euler degrees in `to` with a quaternion, so capturing again without
                // restoring `to` would misread it. A relative turn is multiplied on the right and
                // so is about the object's own axes.
                r.to = Pack(r.relative ? current * turn : turn);
                r.base = r.from;
                // Skips the relative step below, which would add two quaternions component by
                // component.
                return;
            }
            break;
        case Kind::Punch:
        case Kind::Shake:
            r.from = glm::vec4(Read(*t, r.channel), 0.0f);
            r.base = r.from;
            return;  // `to` is a strength, never an end value
    }
    r.base = r.from;
    // Turns an offset into an end value: from (1, 2, 0) with `to` (3, 0, 0) ends at (4, 2, 0). A
    // second pass would add the start again.
    if (r.relative) r.to += r.from;
}

// `eased` can leave [0, 1] with back and elastic curves and then carries the value past its end.
// Punch and Shake ignore it and follow `linear`, as their shape is their own.
void TweenService::Apply(Record& r, void* target, float eased, float linear) {
    Transform* t = nullptr;
    if (target != nullptr && r.targetSlot == Ref<GameObject>::kObjectSlot)
        t = &static_cast<GameObject*>(target)->transform();
    switch (r.kind) {
        case Kind::Call:
        case Kind::Sequence:
            return;
        case Kind::Value:
        case Kind::Property:
            r.setter(target, r.from + (r.to - r.from) * eased);
            return;
        case Kind::Move: {
            glm::vec3 v = glm::vec3(r.from) + (glm::vec3(r.to) - glm::vec3(r.from)) * eased;
            if (r.axisMask != 7) {
                // Reads the value of this moment, not the captured one, so changes made to the
                // other axes since the start survive.
                const glm::vec3 current = Read(*t, r.channel);
                for (int i = 0; i < 3; ++i) {
                    if ((r.axisMask & (1u << i)) == 0) v[i] = current[i];
                }
            }
            Write(*t, r.channel, v);
            return;
        }
        case Kind::Rotate:
            if (r.beyond360) {
                // Plain interpolation of the angles: 0 to 720 makes two full turns, and 350 to 0
                // turns back through 350 degrees.
                Write(*t, r.channel, glm::vec3(r.from) + (glm::vec3(r.to) - glm::vec3(r.from)) * eased);
            } else {
                // Takes the shorter way round: from 0 to 350 degrees about one axis it turns 10
                // degrees backwards.
                const glm::quat q = glm::slerp(Unpack(r.from), Unpack(r.to), eased);
                if (r.channel == Channel::Rotation) {
                    t->SetRotation(q);
                } else {
                    t->SetLocalRotation(q);
                }
            }
            return;
        case Kind::Jump: {
            glm::vec3 v = glm::vec3(r.from) + (glm::vec3(r.to) - glm::vec3(r.from)) * eased;
            // Hops run on plain time so that every hop lasts the same; each is a parabola.
            const float hops = linear * static_cast<float>(r.count);
            // The fraction of the current hop: 3 jumps at linear 0.5 give hops = 1.5 and f = 0.5,
            // the top of the second hop, where 4 * f * (1 - f) is 1 and the full height is added.
            const float f = linear >= 1.0f ? 0.0f : hops - std::floor(hops);
            v.y += r.p0 * 4.0f * f * (1.0f - f);
            Write(*t, r.channel, v);
            return;
        }
        case Kind::Punch: {
            // `count` is the number of full swings over the whole tween, whatever its duration.
            // With 1 swing and p0 = 0.5 the envelope is 0.75 at linear 0.25 and -0.125 at 0.75.
            float swing = std::sin(2.0f * kPi * static_cast<float>(r.count) * linear);
            if (swing < 0.0f) swing *= r.p0;  // elasticity: how far behind the start it swings
            const float envelope = linear >= 1.0f ? 0.0f : (1.0f - linear) * swing;
            // Offsets from the captured base rather than the current value, so steps do not add up
            // and the end is the base again.
            Write(*t, r.channel, glm::vec3(r.base) + glm::vec3(r.to) * envelope);
            return;
        }
        case Kind::Shake: {
            const int points = ShakePoints(r);
            const float s = std::clamp(linear, 0.0f, 1.0f) * static_cast<float>(points);
            // With 5 points, linear 0.5 gives s = 2.5, halfway between points 2 and 3. At linear 1
            // the cap gives j = 4 and f = 1, which is point 5, where the offset is 0.
            const int j = std::min(static_cast<int>(s), points - 1);
            const float f = s - static_cast<float>(j);
            const glm::vec3 offset =
                ShakePoint(r, j, points) + (ShakePoint(r, j + 1, points) - ShakePoint(r, j, points)) * f;
            Write(*t, r.channel, glm::vec3(r.base) + offset);
            return;
        }
    }
}

}  // namespace Kestrune::Engine
