// Sampling of authored animation tracks and look-ups in a controller.
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace Kestrune::Engine {

glm::vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; keys are few, but clips may be sampled by many animators.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

float AnimationClip::LastKeyTime() const {
    float last = 0.0f;
    for (const auto& track : tracks) {
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    }
    return last;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& state : states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

bool AnimatorController::HasTrigger(std::string_view trigger) const {
    return std::any_of(transitions.begin(), transitions.end(),
                       [&](const AnimatorTransition& t) { return t.trigger == trigger; });
}

}  // namespace Kestrune::Engine
