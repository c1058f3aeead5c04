// TweenRecord: one pooled tween, sequence or timed call as the TweenService keeps it. Game code
// never sees a record; it holds a Tween handle (index + generation) instead. Internal to
// engine/tween.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>

#include "engine/object_id.h"
#include "engine/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/small_function.h"

namespace Kestrune::Engine {

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // loops alternate: there, back, there ...
};

namespace TweenDetail {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

enum class State : uint8_t { Free, Live, Killed };

enum class Kind : uint8_t {
    Call,      // no effect of its own: a delayed call, an interval, a sequence callback
    Value,     // a plain value from -> to handed to a setter each step
    Property,  // a value read from the target at start (getter), written each step (setter)
    Move,      // a transform channel from its start value to `to`
    Rotate,    // rotation: slerp between quaternions, or Euler angles lerped (beyond 360)
    Jump,      // a move with hops of height p0
    Punch,     // an oscillation around the start value that returns to it
    Shake,     // a random walk around the start value that returns to it
    Sequence,  // children placed on a timeline
};

enum class Channel : uint8_t { Position, LocalPosition, Rotation, LocalRotation, LocalScale };

struct Record {
    uint32_t generation = 1;
    State state = State::Free;
    Kind kind = Kind::Call;
    Channel channel = Channel::Position;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realTime = false;   // steps with unscaled (real) time
    bool relative = false;   // `to` is an offset from the start value
    bool started = false;    // start values captured
    bool completed = false;  // OnComplete sent (reset by a sequence's restart)
    bool beyond360 = false;  // rotation: lerp Euler angles so that 720 means two turns
    bool fadeOut = true;     // shake: strength falls to 0 over the tween
    uint8_t axisMask = 7;    // Move: which of x, y, z are written
    int32_t loops = 1;       // plays in all; -1 endless
    int32_t lastLoop = 0;    // sequence: the loop last rendered
    int32_t count = 0;       // jumps or vibrations
    float overshoot = kDefaultBackOvershoot;
    float duration = 0.0f;  // seconds of one play
    float delay = 0.0f;     // seconds before the first play
    float time = 0.0f;      // seconds since the record began, delay included
    float p0 = 0.0f;        // jump height, punch elasticity or shake randomness (degrees)
    uint32_t seed = 0;      // shake directions

    ObjectId target{};
    uint32_t targetSlot = Ref<GameObject>::kObjectSlot;

    glm::vec4 from{0.0f};  // start value (captured at start unless given)
    glm::vec4 to{0.0f};    // end value, offset (relative) or strength (punch, shake)
    glm::vec4 base{0.0f};  // the start value as captured, before `relative` is resolved

    // Sequence links: a child is stepped by its sequence, not by the service.
    uint32_t parent = kNone;
    uint32_t firstChild = kNone;
    uint32_t lastChild = kNone;
    uint32_t next = kNone;
    float offset = 0.0f;     // child: seconds from the sequence's start
    float lastStart = 0.0f;  // sequence: where the last appended child starts (Join uses it)

    // onUpdate first: the step tests it every time, so it sits on the same cache line as the
    // fields above; the others are touched once or only by some kinds.
    SmallFunction<void()> onUpdate;
    SmallFunction<void()> onComplete;
    SmallFunction<glm::vec4(void*)> getter;
    SmallFunction<void(void*, const glm::vec4&)> setter;

    bool endless() const { return loops < 0; }
    // Seconds from the record's beginning to its end (delay included); infinite when endless.
    float total() const {
        return endless() ? std::numeric_limits<float>::infinity()
                         : delay + duration * static_cast<float>(loops);
    }
};

}  // namespace TweenDetail
}  // namespace Kestrune::Engine
