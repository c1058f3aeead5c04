// The real start-up of the game: the boot scene and the services that start in it.
//
// The boot scene "GameManager" holds the GameManager and the LoadingUi. In order:
//   1. the GameManager component starts: the experiment variant is settled (ExperimentManager,
//      whose "AB_..." event waits in the analytics queue) and the gameplay scene is asked for;
//   2. the gameplay scene calls GameManager.Init: the game-analytics and the social service start,
//      and the app-analytics service checks its dependencies (possibly on a worker thread);
//   3. when the check says ready (or after GameManager's time limit, with one warning): Config
//      and Attribution start;
//   4. Config's first frame starts Ads (whose own start asks Attribution again: started once);
//   5. Config is ready, so the queued level initialisation runs; the level waits under the home
//      screen while the ad SDK answers and loads its first video.
//
// Startup installs, for its lifetime, what joins the layers: GameManager's start-up steps, Ads as
// the advertising service Config starts (Platform::AdStartup), Analytics as the AnalyticsEvents
// service (so the experiment's "AB_..." event waits in the same queue) and Analytics as the hook of
// the gameplay's level reports. The outside services themselves (AppAnalytics, AppAnalyticsLog,
// GameAnalytics, AttributionService, SocialPlatform, AdMediation, Network) are the executable's
// or the test's to install.
#pragma once

#include <string_view>

#include "battle/gameplay.h"
#include "framework/game_manager.h"
#include "monetisation/ads.h"
#include "monetisation/analytics.h"
#include "platform/services.h"

namespace Kestrune {

namespace Engine {
class World;
}

class Startup {
public:
    static constexpr std::string_view kBootScene = "GameManager";

    Startup();
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The steps GameManager runs (also for a test that drives GameManager itself).
    static GameManager::StartupSteps Steps();
    // Where the level reports go: Analytics.LogLevel{Start,Complete,Fail}Event.
    static void ReportLevel(Gameplay::State state);

private:
    AdsStartup adsStartup_;
    AnalyticsEventsToAnalytics analyticsEvents_;
    Platform::ScopedService<Platform::AdStartup> installAds_{adsStartup_};
    Platform::ScopedService<Platform::AnalyticsEvents> installEvents_{analyticsEvents_};
    Gameplay::LevelReport previousReport_;
};

// Registers the boot scene: the SceneManager, the GameManager, the loading screen's bar (LoadingUi) and the
// developer key for a rewarded video. Load it with world.scenes().LoadAdditive(kBootScene).
void RegisterBootScene(Engine::World& world);

}  // namespace Kestrune
