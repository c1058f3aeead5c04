// Config: the configuration stage becomes ready on its first frame and starts the advertising
// service once (unless it is already started), holds the first level back until then when
// plugged into start-up, rejects a state outside its enumeration, and keeps CheatEnabled.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/config.h"
#include "framework/game_manager.h"
#include "platform/ad_startup.h"
#include "platform/app_analytics.h"
#include "platform/log.h"
#include "platform/services.h"

namespace Kestrune {
namespace {

using AdState = Platform::AdStartup::State;

// The advertising service is declared before the world, so it is installed first and outlives it.
// The tests read its state and its count of starts to see what the stage did.
struct ConfigFixture {
    Platform::MemoryAdStartup ads;
    Platform::ScopedService<Platform::AdStartup> installed{ads};
    Engine::World world;
    Engine::HeadlessRunner runner{world};
};

TEST(Config, IsInitializingFromCreationAndInitializedAfterItsFirstFrame) {
    // The starts field is the number of times the stage itself starts the service. Only
    // NotInitialized gives 1; in the other two states the service is left as it was.
    struct Case {
        AdState adsBefore;
        int starts;
        AdState adsAfter;
    };
    const Case cases[] = {
        {AdState::NotInitialized, 1, AdState::Initializing},
        {AdState::Initializing, 0, AdState::Initializing},  // someone started it already
        {AdState::Initialized, 0, AdState::Initialized},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.adsBefore));
        // A new fixture, and so a new world, for each case. The stage ends in Initialized and
        // would not run again for the next row.
        ConfigFixture f;
        f.ads.SetState(k.adsBefore);
        Config::Init();
        EXPECT_EQ(Config::Instance()->state(), Config::State::Initializing);
        EXPECT_FALSE(Config::Initialized());
        EXPECT_EQ(f.ads.starts(), 0) << "nothing starts before the first frame";
        f.runner.Step();
        EXPECT_TRUE(Config::Initialized());
        EXPECT_EQ(f.ads.starts(), k.starts);
        EXPECT_EQ(f.ads.state(), k.adsAfter);
        EXPECT_FALSE(Config::Instance()->enabled()) << "no more per-frame work";
        // A second Init and three more frames must neither take the stage back to Initializing nor
        // start the service again.
        Config::Init();
        f.runner.Step(3);
        EXPECT_EQ(Config::Instance()->state(), Config::State::Initialized) << "never changes afterwards";
        EXPECT_EQ(f.ads.starts(), k.starts);
    }
}

TEST(Config, InitMovesOnlyFromNone) {
    ConfigFixture f;
    Config* config = Config::Instance();
    // Creation already leaves the stage in Initializing, so None has to be forced to test the way
    // out of it.
    config->ForceStateForTest(Config::State::None);
    f.runner.Step();
    EXPECT_EQ(config->state(), Config::State::None) << "in None the step does nothing";
    EXPECT_EQ(f.ads.starts(), 0);
    Config::Init();
    EXPECT_EQ(config->state(), Config::State::Initializing);
    f.runner.Step();
    EXPECT_TRUE(Config::Initialized());
    EXPECT_EQ(f.ads.starts(), 1);
}

TEST(Config, AStateOutsideTheEnumerationIsAnInvalidArgument) {
    ConfigFixture f;
    Config* config = Config::Instance();
    config->ForceStateForTest(static_cast<Config::State>(3));
    // Update is called directly instead of through the runner, so the test does not depend on how
    // a frame treats an exception.
    EXPECT_THROW(config->Update(), std::invalid_argument);
}

TEST(Config, WithoutAnAdvertisingServiceItStillBecomesReadyWithOneWarning) {
    // Install hands back the service it replaces, which is kept so that it can be restored at the
    // end.
    Platform::AdStartup* previous = Platform::Service<Platform::AdStartup>::Install(nullptr);
    {
        // The inner block ends the world before the earlier service is put back, so this run sees
        // no service from start to finish.
        Engine::World world;
        Engine::HeadlessRunner runner(world);
        Platform::LogCapture log;
        Config::Init();
        // Three frames with a single warning show that the missing service is not reported again
        // on each frame.
        runner.Step(3);
        EXPECT_TRUE(Config::Initialized());
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "advertising"), 1);
    }
    Platform::Service<Platform::AdStartup>::Install(previous);
}

TEST(Config, PluggedIntoStartUpItHoldsTheFirstLevelUntilItIsReady) {
    Platform::MemoryAppAnalytics analytics;
    Platform::ScopedService<Platform::AppAnalytics> analyticsInstalled(analytics);
    ConfigFixture f;
    std::vector<std::string> ran;
    GameManager::StartupSteps steps;
    steps.initAttribution = [&] { ran.push_back("attribution"); };
    GameManager::SetStartupSteps(Config::WithConfigStage(std::move(steps)));
    // The text records how often the service had been started at the moment the level was
    // released. "level (ads 1)" therefore proves that the start came first; a level let through
    // too early would read "level (ads 0)".
    GameManager::Init([&] { ran.push_back("level (ads " + std::to_string(f.ads.starts()) + ")"); });
    // The limit of ten frames makes a start-up that never finishes fail the checks below instead
    // of looping forever.
    for (int frame = 0; frame < 10 && GameManager::Instance()->state() != GameManager::State::Initialized;
         ++frame) {
        f.runner.Step();
    }
    // The steps are set through a static call and hold a lambda that refers to this test's locals,
    // so they are cleared before those go out of scope.
    GameManager::SetStartupSteps({});
    EXPECT_TRUE(Config::Initialized());
    EXPECT_EQ(ran, (std::vector<std::string>{"attribution", "level (ads 1)"}));
}

TEST(Config, CheatEnabledIsOnByDefaultAndKeepsWhatIsSet) {
    EXPECT_TRUE(Config::CheatEnabled());
    Config::SetCheatEnabled(false);
    EXPECT_FALSE(Config::CheatEnabled());
    {
        Engine::World world;
        EXPECT_FALSE(Config::CheatEnabled()) << "a class-wide switch, not part of an instance";
    }
    // Leaves the switch on, as the cheat menu tests and this test's own first check expect to find
    // it.
    Config::SetCheatEnabled(true);
    EXPECT_TRUE(Config::CheatEnabled());
}

}  // namespace
}  // namespace Kestrune
