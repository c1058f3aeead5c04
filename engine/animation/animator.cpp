// Animator and AnimatorSystem: state changes, triggers and posing child transforms from clips.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {}

// The bindings and systemIndex_ keep their defaults: the copy must not pose the original's
// children or pass for the entry that the system holds for the original. state_ points into the
// controller, which both now keep alive.
Animator::Animator(const Animator& other)
    : Component(other),
      speed(other.speed),
      realTime(other.realTime),
      controller_(other.controller_),
      state_(other.state_),
      time_(other.time_),
      pendingTriggers_(other.pendingTriggers_) {}

// The system holds plain pointers, so an animator still listed has to leave here, or the next
// FrameStep would step a destroyed object.
Animator::~Animator() {
    if (systemIndex_ >= 0) {
        if (World* world = World::Current()) {
            if (auto* system = world->TryGet<AnimatorSystem>()) system->Remove(*this);
        }
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // state_ points into the old controller's states and must not outlive it. Being null, it also
    // makes OnEnable below enter the new entry state.
    state_ = nullptr;
    time_ = 0.0f;
    pendingTriggers_.clear();
    bound_ = false;
    // Calling the hook directly does not list the animator twice, since OnEnable adds it only
    // while systemIndex_ is negative. An inactive animator gets its entry state when it is next
    // enabled.
    if (controller_ != nullptr && isActiveAndEnabled()) OnEnable();
}

const std::string& Animator::currentState() const {
    static const std::string kNoState;
    return state_ != nullptr ? state_->name : kNoState;
}

float Animator::normalizedTime() const {
    if (state_ == nullptr) return 0.0f;
    const float length = state_->clip.Length();
    // A clip without length counts as finished, which also avoids dividing by zero.
    return length > 0.0f ? time_ / length : 1.0f;
}

void Animator::OnEnable() {
    if (World* world = World::Current(); world != nullptr && systemIndex_ < 0)
        world->Get<AnimatorSystem>().Add(*this);
    // Only an animator without a state gets the entry state. One that is enabled again, or copied
    // in the middle of a state, goes on from its kept state and time.
    if (state_ == nullptr && controller_ != nullptr && !controller_->states.empty()) {
        const AnimatorState* entry = controller_->entryState.empty()
                                         ? &controller_->states.front()
                                         : controller_->FindState(controller_->entryState);
        if (entry == nullptr) {
            WarnOnce("entry state", controller_->entryState,
                     "name one of the controller's states as its entry state");
            // The list is known not to be empty here, so a misspelt entry state still leaves
            // something to play.
            entry = &controller_->states.front();
        }
        Enter(entry, 0.0f);
    }
}

void Animator::OnDisable() {
    if (systemIndex_ < 0) return;
    if (World* world = World::Current()) {
        if (auto* system = world->TryGet<AnimatorSystem>()) system->Remove(*this);
    }
}

// Pending triggers are not looked at here. One that fits the new state is taken in the next Step.
void Animator::Play(std::string_view state, float normalizedTime) {
    if (controller_ == nullptr) {
        WarnOnce("state", state, "give the animator a controller before playing states");
        return;
    }
    const AnimatorState* found = controller_->FindState(state);
    if (found == nullptr) {
        WarnOnce("state", state, "check the name against the controller's states");
        return;
    }
    if (!(normalizedTime >= 0.0f)) {  // kFromStart (and NaN)
        if (found != state_) Enter(found, 0.0f);
        return;
    }
    // The fraction becomes seconds: 0.5 of a 2 s clip starts at 1 s, and anything above 1 starts
    // at the end. Unlike the default, this also moves a state that is already playing.
    Enter(found, std::min(normalizedTime, 1.0f) * found->clip.Length());
}

void Animator::SetTrigger(std::string_view trigger) {
    if (controller_ == nullptr || !controller_->HasTrigger(trigger)) {
        WarnOnce("trigger", trigger, "no transition of the controller uses it; check the name");
        return;
    }
    // Each name is pending at most once, so firing a trigger twice before it is taken makes one
    // move, not two.
    if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), trigger) == pendingTriggers_.end()) {
        pendingTriggers_.emplace_back(trigger);
    }
    TakeTriggers();
}

void Animator::ResetTrigger(std::string_view trigger) {
    pendingTriggers_.erase(std::remove(pendingTriggers_.begin(), pendingTriggers_.end(), trigger),
                           pendingTriggers_.end());
}

void Animator::TakeTriggers() {
    // After every move the pending triggers are looked at again from the first, as the new state
    // may take one that the old did not. Each move uses one trigger up, so this ends.
    for (size_t i = 0; i < pendingTriggers_.size();) {
        const AnimatorTransition* fit = nullptr;
        // Transitions are tried in the controller's order and the first fit wins, so one with an
        // empty `from` hides later ones for the same trigger.
        for (const auto& t : controller_->transitions) {
            if (t.trigger == pendingTriggers_[i] &&
                (t.from.empty() || (state_ != nullptr && t.from == state_->name))) {
                fit = &t;
                break;
            }
        }
        if (fit == nullptr) {
            ++i;
            continue;
        }
        // The trigger is used up before its target is looked up, so a transition to an unknown
        // state cannot be tried again and again. The next trigger slides into place i, which is
        // why the `continue` below does not advance i.
        pendingTriggers_.erase(pendingTriggers_.begin() + static_cast<std::ptrdiff_t>(i));
        const AnimatorState* to = controller_->FindState(fit->to);
        if (to == nullptr) {
            WarnOnce("state", fit->to,
                     fmt::format("the transition of trigger '{}' leads to no state", fit->trigger));
            continue;
        }
        Enter(to, 0.0f);
        // Example: "land" and "jump" are pending and only "jump" fits the current state. "land" is
        // passed over, "jump" moves to the air state, and the restart then finds "land" fitting
        // there.
        i = 0;
    }
}

void Animator::Enter(const AnimatorState* state, float time) {
    const bool sameClip = state == state_;
    state_ = state;
    time_ = time;
    // Restarting the same state keeps its bindings, as the tracks are the same. Nothing is posed
    // here; the transforms follow in the next Step.
    if (!sameClip) bound_ = false;
}

void Animator::Bind() {
    bindings_.clear();
    // Set even when children are missing, so a failed look-up is not repeated every frame. A child
    // added later is found only after another state has been entered.
    bound_ = true;
    if (state_ == nullptr) return;
    for (const auto& track : state_->clip.tracks) {
        GameObject* node = &gameObject();
        std::string_view rest = track.path;
        while (node != nullptr && !rest.empty()) {
            // Without a slash, substr takes the whole rest. "Arm/Hand" finds "Arm", then "Hand"
            // below it; an empty path skips the loop and leaves the animator's own object.
            const size_t slash = rest.find('/');
            node = node->FindChild(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        if (node == nullptr) {
            WarnOnce("child", track.path,
                     fmt::format("state '{}' animates it but '{}' has no such child; check the track's path",
                                 state_->name, gameObject().name()));
        }
        // A missing child is stored as null too, because Pose pairs bindings with tracks by index.
        bindings_.emplace_back(node);
    }
}

void Animator::Step(float seconds) {
    if (state_ == nullptr) return;
    if (!pendingTriggers_.empty()) TakeTriggers();
    // Negative seconds count as 0. The rates multiply: 0.1 s at speed 2 in a state of speed 1.5
    // adds 0.3 s.
    time_ += std::max(0.0f, seconds) * speed * state_->speed;
    const AnimationClip& clip = state_->clip;
    // At most one state finishes per step, and time beyond its end is dropped, as the next state
    // starts at 0.
    if (!clip.loop && time_ >= clip.Length() && !state_->next.empty()) FinishState();
    // Read through state_ again, since FinishState may have changed it and `clip` would still be
    // the old state's.
    if (!state_->clip.tracks.empty()) Pose();  // most states of a unit's body pose nothing
}

// Out of line: a step is mostly a few loads and one add, and this (with its warning) would give
// every step the frame of a larger function.
[[gnu::noinline]] void Animator::FinishState() {
    Pose();  // the last frame of this state, then the next state from its start
    const AnimatorState* next = controller_->FindState(state_->next);
    if (next == nullptr) {
        // The animator stays in the finished state and holds its last frame. Every later step
        // comes here again, and the system's WarnOnce keeps that to one line.
        WarnOnce("state", state_->next, fmt::format("state '{}' names it as its next state", state_->name));
    } else {
        Enter(next, 0.0f);
        if (!pendingTriggers_.empty()) TakeTriggers();
    }
}

void Animator::Pose() {
    if (state_ == nullptr) return;
    const AnimationClip& clip = state_->clip;
    // Nothing to pose (a state that only marks what a unit does). Binding such a state finds
    // nothing and says nothing, so it is left until a state with tracks needs it.
    if (clip.tracks.empty()) return;
    if (!bound_) Bind();
    const float length = clip.Length();
    float t = time_;
    // Only the sampling time wraps: 2.5 s into a 1 s loop samples at 0.5 s, while time_ keeps
    // growing for normalizedTime.
    if (clip.loop && length > 0.0f) t = std::fmod(time_, length);
    if (!clip.loop) t = std::min(t, length);
    for (size_t i = 0; i < clip.tracks.size() && i < bindings_.size(); ++i) {
        GameObject* node = bindings_[i].Get();
        if (node == nullptr) continue;
        const AnimationTrack& track = clip.tracks[i];
        // Sampling a track without keys gives zero, which would move the child to its parent's
        // origin or scale it to nothing.
        if (track.keys.empty()) continue;
        const glm::vec3 v = track.Sample(t);
        Transform& tr = node->transform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                tr.SetLocalPosition(v);
                break;
            case AnimatedProperty::LocalEulerAngles:
                tr.SetLocalEulerAngles(v);
                break;
            case AnimatedProperty::LocalScale:
                tr.SetLocalScale(v);
                break;
        }
    }
}

void Animator::WarnOnce(std::string_view kind, std::string_view name, std::string_view advice) {
    const std::string message =
        fmt::format("animator on '{}': unknown {} '{}' ignored; {}", gameObject().name(), kind, name, advice);
    if (World* world = World::Current()) {
        // The system remembers what was reported. Without a world there is no such memory, and the
        // message is logged on each call.
        world->Get<AnimatorSystem>().WarnOnce(controller_.get(), kind, name, message);
    } else {
        Platform::Log::Warning("{}", message);
    }
}

// ---------------------------------------------------------------- AnimatorSystem

void AnimatorSystem::Add(Animator& a) {
    a.systemIndex_ = static_cast<int32_t>(animators_.size());
    animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    if (a.systemIndex_ < 0) return;
    // The slot is emptied, not erased: the other animators' indices stay right, and FrameStep can
    // go on if a step removes animators.
    animators_[static_cast<size_t>(a.systemIndex_)] = nullptr;
    a.systemIndex_ = -1;
    ++holes_;
}

void AnimatorSystem::FrameStep(float deltaTime, float unscaledDeltaTime) {
    // Animators enabled during this loop start with the next frame.
    const size_t count = animators_.size();
    auto step = [&](Animator* a) {
        // An exception ends only this animator's step; it is logged and the rest still move.
        try {
            a->Step(a->realTime ? unscaledDeltaTime : deltaTime);
        } catch (const std::exception& e) {
            Platform::Log::Error("animator on '{}': {}", a->gameObject().name(), e.what());
        }
    };
    for (size_t i = 0; i < count; ++i) {
        // The slot is read by index at each turn, as an earlier step may have emptied it or made
        // the vector grow.
        if (Animator* a = animators_[i]) step(a);
    }
    // Closing the gaps waits until more than half the slots are empty: 6 holes in 10 slots trigger
    // it, 5 do not. It runs after the loop, when no index is in use.
    if (holes_ > animators_.size() / 2) {
        size_t out = 0;
        for (Animator* a : animators_) {
            if (a == nullptr) continue;
            a->systemIndex_ = static_cast<int32_t>(out);
            // `out` never passes the slot being read, so the list can be packed in place and keeps
            // its order.
            animators_[out++] = a;
        }
        animators_.resize(out);
        holes_ = 0;
    }
}

void AnimatorSystem::WarnOnce(const void* controller, std::string_view kind, std::string_view name,
                              std::string_view message) {
    // The message is not part of the key: the same kind and name under one controller is reported
    // once, with the advice of the first call.
    std::string key = fmt::format("{}|{}|{}", controller, kind, name);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(std::move(key));
    Platform::Log::Warning("{}", message);
}

}  // namespace Kestrune::Engine
