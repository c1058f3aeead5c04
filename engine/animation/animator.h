// Animator: a component that plays named states of an AnimatorController, fires named triggers
// that may move it to another state, and drives the current state's clip on child transforms.
// Animators step in frame phase 5 (after Update, before LateUpdate), through AnimatorSystem.
//
//   auto* anim = unit->AddComponent<Animator>(controller);
//   anim->Play("Run");           // anim->currentState() == "Run"
//   anim->SetTrigger("Idle");    // through the controller's transition, if one fits
//
// Unknown state and trigger names are ignored with one warning per name and controller.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/subsystem.h"

namespace Kestrune::Engine {

class GameObject;
class World;

class Animator : public Component {
public:
    float speed = 1.0f;     // playback rate of every state, default 1 (0 pauses)
    bool realTime = false;  // true: steps with unscaled time, unaffected by the time scale

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // Instantiate's copy: same controller, state and time; the copy binds its own children.
    Animator(const Animator& other);
    ~Animator() override;

    // Replaces the controller and starts its entry state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Passed as Play's normalizedTime: the current state goes on, another starts from its beginning.
    static constexpr float kFromStart = -1.0f;
    // Plays `state`. By default a state that is already playing goes on where it is (game code
    // may say "play Run" every frame); a normalizedTime in 0..1 jumps to that point of its clip.
    void Play(std::string_view state, float normalizedTime = kFromStart);
    // Fires `trigger`: it is kept until a transition from the current state takes it (at once when
    // one fits, or on entering a state that has one), or until ResetTrigger.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);

    // Name of the state being played; "" before any.
    const std::string& currentState() const;
    bool IsPlaying(std::string_view state) const { return !state.empty() && currentState() == state; }
    float stateTime() const { return time_; }  // seconds since the state began, times its speed
    // Progress through the current clip (0..1 for a clip that does not loop, growing past 1 for one that
    // does).
    float normalizedTime() const;

    // Advances the current state by `seconds` and poses the bound transforms (AnimatorSystem calls
    // it every frame; tests may call it directly).
    void Step(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    void Enter(const AnimatorState* state, float time);
    void Bind();
    void Pose();
    // A state that does not loop has reached its end: its last pose, then its next state.
    void FinishState();
    void TakeTriggers();
    void WarnOnce(std::string_view kind, std::string_view name, std::string_view advice);

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* state_ = nullptr;  // the state being played; null before any
    float time_ = 0.0f;                     // seconds since the state began, times its speed
    std::vector<std::string> pendingTriggers_;
    std::vector<Ref<GameObject>> bindings_;  // one per track of the current clip; null: not found
    bool bound_ = false;                     // bindings_ follow the current clip
    int32_t systemIndex_ = -1;               // place in the AnimatorSystem's list; -1: not in it
};

// Steps every enabled Animator of its world in frame phase 5.
class AnimatorSystem : public Subsystem {
public:
    explicit AnimatorSystem(World& world) : world_(world) {}

    void FrameStep(float deltaTime, float unscaledDeltaTime) override;
    size_t animatorCount() const { return animators_.size() - holes_; }

    // One warning line per controller and name (bad names in game code or content).
    void WarnOnce(const void* controller, std::string_view kind, std::string_view name,
                  std::string_view message);

private:
    friend class Animator;
    void Add(Animator& a);
    void Remove(Animator& a);

    World& world_;
    std::vector<Animator*> animators_;
    size_t holes_ = 0;
    std::vector<std::string> warned_;
};

}  // namespace Kestrune::Engine
