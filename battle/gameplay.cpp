#include "battle/gameplay.h"

#include <fmt/format.h>

#include <stdexcept>

#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "platform/analytics_events.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

void Report(const char* what) {
    if (auto* analytics = Platform::Service<Platform::AnalyticsEvents>::TryGet()) {
        analytics->LogEvent(fmt::format("level_{}_{}", Profile::Level(), what));
    }
}

}  // namespace

void Gameplay::Awake() {
    instance_ = this;
}

void Gameplay::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void Gameplay::Start() {
    SceneManager::HideLoading();
    SceneManager::HideSplash();
    SceneManager::OpenScene(SceneID::HomeUI);
    SceneManager::OpenScene(SceneID::GlobalUI);
}

void Gameplay::ChangeState(State state) {
    if (static_cast<int32_t>(state) < 0 || static_cast<int32_t>(state) > 3) {
        throw std::out_of_range(
            fmt::format("Gameplay state {} is not Init, Play, Win or Lose", static_cast<int32_t>(state)));
    }
    if (state == _state) return;
    _state = state;
    switch (state) {
        case State::Play:
            Report("start");
            break;
        case State::Win:
            Report("complete");
            break;
        case State::Lose:
            Report("fail");
            break;
        case State::Init:
            break;
    }
}

}  // namespace Kestrune
