// Gameplay: the gameplay scene's screen component. It reports the level's start, completion and
// failure, holds the coins earned and lost in the level, and opens the home screen and the HUD
// when the scene starts. One per gameplay scene, reachable as Gameplay::Instance().
#pragma once

#include <functional>

#include "engine/ref.h"
#include "framework/scene_base.h"

namespace Kestrune {

class Level;

class Gameplay : public Scene {
public:
    enum class State : int32_t { Init = 0, Play = 1, Win = 2, Lose = 3 };

    static Gameplay* Instance() { return instance_; }

    // Who hears the level's start, completion and failure (called with Play, Win or Lose as the
    // state is entered): the analytics of the monetisation layer sets it at start-up, as the game
    // may not include that layer. Left empty, the plain events "level_N_start", "level_N_complete"
    // and "level_N_fail" go to the AnalyticsEvents service (N: Profile.Level). Class-wide; returns
    // the hook it replaces, so a test can put it back.
    using LevelReport = std::function<void(State)>;
    static LevelReport SetLevelReport(LevelReport report);

    // What the battle tells the HUD, which lives in the screens layer above this one: the HUD sets
    // these while it lives (SetHudHooks returns the hooks it replaces, to be put back). Unset hooks
    // do nothing, so a level without a HUD plays the same.
    struct HudHooks {
        std::function<void()> hideSideButtons;  // the run begins: collection, wheel, missions
        std::function<void(bool notShowEff)> updateMoney;
        std::function<void(bool notShowEff)> updateGem;
    };
    static HudHooks SetHudHooks(HudHooks hooks);
    static void HudHideSideButtons();
    static void HudUpdateMoney(bool notShowEff);
    static void HudUpdateGem(bool notShowEff);

    bool needLoad = true;  // true: the level comes from the level table
    int CoinsEarned = 0;   // +50 per track card, +20 per enemy killed
    int CoinsLost = 0;
    Engine::Ref<Level> level;

    State state() const { return _state; }
    // Leaves the old state, stores the new one and enters it: Play reports the level start, Win
    // the completion, Lose the failure (each once, as a state is entered once). A value outside
    // the enumeration is an out-of-range error.
    void ChangeState(State state);
    // Prepares the level once the framework has started: places its units, shows its castle,
    // sets 120 frames per second and zeroes the level's coins.
    void Init();
    void Play() { ChangeState(State::Play); }
    void Win() { ChangeState(State::Win); }
    void Lose() { ChangeState(State::Lose); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    State _state = State::Init;
    static inline Gameplay* instance_ = nullptr;
    static inline LevelReport levelReport_;
    static inline HudHooks hudHooks_;
};

}  // namespace Kestrune
