// Config: the game's configuration switches, each with its built-in default (there is no remote
// source), and the configuration stage of start-up: it becomes ready on its first frame, when it
// starts the advertising service.
//
//   Initializing (from creation) -> Initialized (first frame; never changes afterwards)
//
// Plug it into start-up with GameManager::SetStartupSteps(Config::WithConfigStage(steps)).
#pragma once

#include <cstdint>

#include "framework/game_manager.h"
#include "framework/singleton.h"

namespace Kestrune {

class Config final : public Singleton<Config> {
public:
    enum class State : int32_t { None = 0, Initializing = 1, Initialized = 2 };

    // Whether the cheat menu can be opened; class-wide, default true.
    static bool CheatEnabled() { return cheatEnabled_; }
    static void SetCheatEnabled(bool enabled) { cheatEnabled_ = enabled; }

    // Makes the instance (which starts Initializing) or, if its state is None, sets Initializing.
    static void Init();
    static bool Initialized();

    // `steps` with the configuration stage filled in (Init, and Initialized polled each frame).
    static GameManager::StartupSteps WithConfigStage(GameManager::StartupSteps steps);

    // While Initializing (once): starts the advertising service if it is not yet initialised,
    // stops this per-frame step and becomes Initialized. A state outside State is an
    // invalid-argument error.
    void Update() override;

    State state() const { return _state; }
    void ForceStateForTest(State state) { _state = state; }

private:
    static void StartAdvertising();

    State _state = State::Initializing;
    static inline bool cheatEnabled_ = true;
};

}  // namespace Kestrune
