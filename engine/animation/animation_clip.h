// Authored animation data as plain structs: clips of keyframes that move, turn and scale named
// child transforms, the states that play them and the triggers that move between states. Content
// loaders fill these; the Animator component plays them.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Engine {

enum class AnimatedProperty {
    LocalPosition,
    LocalEulerAngles,  // degrees, interpolated as numbers: keys 0 and 360 make one full turn
    LocalScale,
};

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    glm::vec3 value{0.0f};
};

// One property of one transform over time, linear between keys, held before the first key and
// after the last.
struct AnimationTrack {
    std::string path;  // child of the animator's object, "Arm/Hand" for deeper ones; "" is the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // in time order

    glm::vec3 Sample(float time) const;
};

struct AnimationClip {
    float length = 0.0f;  // seconds; 0 means the time of the last key
    bool loop = false;    // a looping clip starts over; one that does not holds its last frame
    std::vector<AnimationTrack> tracks;

    // Seconds of one play: `length`, or the time of the last key when it is 0.
    float Length() const { return length > 0.0f ? length : LastKeyTime(); }
    float LastKeyTime() const;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;  // playback rate, default 1
    std::string next;    // state entered when a clip that does not loop ends; "" holds the last frame
};

// Firing `trigger` while in `from` (or in any state when `from` is "") moves to `to`.
struct AnimatorTransition {
    std::string trigger;
    std::string from;
    std::string to;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string entryState;  // played when an animator starts; "" is the first state (none if no states)

    const AnimatorState* FindState(std::string_view name) const;
    bool HasTrigger(std::string_view trigger) const;
};

}  // namespace Kestrune::Engine
