/*
 * Connects the battle to the layers above it through class-wide hooks, and reports how a level
 * goes. Start hands the level's preparation to the framework as a callback and opens the home
 * screen and HUD without waiting for its result. Later the battle calls Win or Lose, and
 * ChangeState passes each new state to the report hook or, without one, to the plain analytics
 * events.
 */
#include "battle/gameplay.h"

#include <fmt/format.h>

#include <stdexcept>

#include "battle/level.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/game_manager.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "platform/analytics_events.h"
#include "platform/log.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

// Winning level 7 sends "level_7_complete": GameController calls Win before its timed call raises
// the level, so the number is that of the level just won.
void PlainReport(const char* what) {
    if (auto* analytics = Platform::Service<Platform::AnalyticsEvents>::TryGet()) {
        analytics->LogEvent(fmt::format("level_{}_{}", Profile::Level(), what));
    }
}

}  // namespace

Gameplay::LevelReport Gameplay::SetLevelReport(LevelReport report) {
    // After the swap the parameter holds the former hook, which is returned. Passing an empty
    // function brings back the plain events.
    std::swap(report, levelReport_);
    return report;
}

Gameplay::HudHooks Gameplay::SetHudHooks(HudHooks hooks) {
    std::swap(hooks, hudHooks_);
    return hooks;
}

void Gameplay::HudHideSideButtons() {
    // Calling an empty std::function throws, hence the test here and in the two updates below.
    if (hudHooks_.hideSideButtons) hudHooks_.hideSideButtons();
}

void Gameplay::HudUpdateMoney(bool notShowEff) {
    if (hudHooks_.updateMoney) hudHooks_.updateMoney(notShowEff);
}

void Gameplay::HudUpdateGem(bool notShowEff) {
    if (hudHooks_.updateGem) hudHooks_.updateGem(notShowEff);
}

void Gameplay::Awake() {
    instance_ = this;
}

void Gameplay::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void Gameplay::Start() {
    // The callback holds a Ref instead of a bare pointer, so it does nothing if this screen is
    // gone when it runs.
    Engine::Ref<Gameplay> self = this;
    GameManager::Init([self] {
        if (Gameplay* gameplay = self.Get()) gameplay->Init();
    });
    SceneManager::HideLoading();
    SceneManager::HideSplash();
    SceneManager::OpenScene(SceneID::HomeUI);
    SceneManager::OpenScene(SceneID::GlobalUI);
    // The HUD has arrived by then (its scene loads in the next frame): its balances without the
    // fly-in, the level's coins now zeroed by Init.
    gameObject()
        .world()
        .Get<Engine::TweenService>()
        .DelayedCall(
            0.1f,
            [] {
                HudUpdateMoney(true);
                HudUpdateGem(true);
            },
            /*realTime=*/true)
        .SetTarget(*this);
}

void Gameplay::Init() {
    // A level placed in the scene by hand (needLoad false) is the one under this screen.
    if (!needLoad || !level) level = gameObject().GetComponentInChildren<Level>();
    // A missing level or a failed Level::Init costs just the log line; the screens, frame rate and
    // coin counters below are still set.
    if (Level* l = level.Get()) {
        if (l->Init()) Platform::Log::Info("level {} ({}) started", Profile::Level(), l->gameObject().name());
    }
    SceneManager::HideLoading();
    SceneManager::HideSplash();
    Engine::Time::SetTargetFrameRate(120);
    CoinsEarned = 0;
    CoinsLost = 0;
}

void Gameplay::ChangeState(State state) {
    // Checked before anything is stored, so a cast value such as 4 throws and leaves _state as it
    // was.
    if (static_cast<int32_t>(state) < 0 || static_cast<int32_t>(state) > 3) {
        throw std::out_of_range(
            fmt::format("Gameplay state {} is not Init, Play, Win or Lose", static_cast<int32_t>(state)));
    }
    if (state == _state) return;
    _state = state;
    // Going back to Init is stored without a report, which lets a following Play be reported
    // again.
    if (state == State::Init) return;
    if (levelReport_) {
        // _state is already updated, so a hook that asks state() sees the new value.
        levelReport_(state);
        return;
    }
    PlainReport(state == State::Play ? "start" : state == State::Win ? "complete" : "fail");
}

}  // namespace Kestrune
