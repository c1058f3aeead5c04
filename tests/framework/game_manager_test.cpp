// Start-up: completions queued and run in order when start-up finishes, the configuration stage,
// the invalid-state error, and the analytics outcomes (ready, cannot run, never answers, answers
// from another thread) with the 5-second real-time mend.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/game_manager.h"
#include "platform/app_analytics.h"
#include "platform/log.h"
#include "platform/services.h"

namespace Kestrune {
namespace {

using Platform::DependencyStatus;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::MemoryAppAnalytics;
using Script = MemoryAppAnalytics::Script;

// Runs `GameManager` from `Init` to `Initialized` in a headless world, with an analytics service
// that follows a script. `Init` queues completions, `runner.Step` moves the state machine on, and
// `ran` records what was called and in what order. The start-up steps are static, so they are
// emptied before and after each test. `analytics` is declared ahead of `installed` and `world`, so
// the service is in place before the world exists and outlives it. Derived fixtures choose another
// script through the constructor.
class StartupTest : public ::testing::Test {
protected:
    explicit StartupTest(Script script = Script::Ready) : analytics(script) {
        GameManager::SetStartupSteps({});
    }
    // The steps outlive the test and may hold lambdas that captured its locals by reference, so
    // they must not stay for the next one.
    ~StartupTest() override { GameManager::SetStartupSteps({}); }

    MemoryAppAnalytics analytics;
    Platform::ScopedService<Platform::AppAnalytics> installed{analytics};
    Engine::World world;
    Engine::HeadlessRunner runner{world, 0.1};  // 10 frames per real second
    LogCapture log;
    std::vector<std::string> ran;
};

TEST_F(StartupTest, ThreeEarlyInitsRunInCallOrderInTheFrameStartUpCompletesALaterOneAtOnce) {
    GameManager::Init([&] { ran.push_back("first"); });
    GameManager::Init([&] { ran.push_back("second"); });
    // An `Init` without a completion between the others must not disturb their order.
    GameManager::Init();
    GameManager::Init([&] { ran.push_back("third"); });
    // The frame rate is set by `Init` itself, since no frame has run yet.
    EXPECT_EQ(world.time().targetFrameRate, 60);

    GameManager* manager = GameManager::Instance();
    int frames = 0;
    // The limit of 10 frames turns a start-up that gets stuck into a failed state check instead of
    // an endless loop.
    while (manager->state() != GameManager::State::Initialized && frames < 10) {
        // Checked before each step, so the completions found after the loop ran in the very step
        // that reached `Initialized`.
        EXPECT_TRUE(ran.empty()) << "nothing runs before start-up has finished";
        runner.Step();
        ++frames;
    }
    EXPECT_EQ(manager->state(), GameManager::State::Initialized);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(manager->enabled()) << "no more per-frame work once initialised";
    EXPECT_EQ(analytics.checks(), 1) << "later Init calls do not start again";

    // No step follows, so "late" can only have been run inside `Init`.
    GameManager::Init([&] { ran.push_back("late"); });
    EXPECT_EQ(ran.back(), "late");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(StartupTest, InitWithoutCompletionStillStartsAndTheConfigStageHoldsTheQueue) {
    bool configReady = false;
    std::vector<std::string> order;
    // `configReady` is captured by reference, so changing it later is seen the next time the
    // manager asks `configInitialized`.
    GameManager::SetStartupSteps({
        .initGameAnalytics = [&] { order.push_back("gameAnalytics"); },
        .initSocialPlatform = [&] { order.push_back("social"); },
        .initConfig = [&] { order.push_back("config"); },
        .configInitialized = [&] { return configReady; },
        .initAttribution = [&] { order.push_back("attribution"); },
        .openGameplay = [&] { order.push_back("openGameplay"); },
    });
    GameManager::Init();
    GameManager::Init([&] { ran.push_back("level"); });
    // Five frames are more than start-up needs to reach the configuration stage, so it is seen
    // waiting there.
    runner.Step(5);
    // The calls do not follow the order of the fields: `openGameplay` comes before `initConfig`,
    // and `initAttribution` runs without waiting for the configuration to be ready. Each hook
    // appears once although several frames have passed.
    EXPECT_EQ(order,
              (std::vector<std::string>{"gameAnalytics", "social", "openGameplay", "config", "attribution"}));
    EXPECT_EQ(GameManager::Instance()->state(), GameManager::State::InitializingConfig);
    EXPECT_TRUE(ran.empty());

    configReady = true;
    // One frame is enough to notice the ready configuration, finish start-up and run the queue.
    runner.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"level"}));
    EXPECT_TRUE(GameManager::AnalyticsReady());
    EXPECT_TRUE(analytics.collecting());
}

TEST_F(StartupTest, AStateOutsideTheEnumerationIsAnInvalidArgument) {
    GameManager* manager = GameManager::Instance();
    // Both the frame update and `Init` look at the state, so both must reject the value 4.
    manager->ForceStateForTest(static_cast<GameManager::State>(4));
    EXPECT_THROW(manager->Update(), std::invalid_argument);
    EXPECT_THROW(GameManager::Init(), std::invalid_argument);
}

// How the analytics check ends, and what start-up does about it.
struct AnalyticsCase {
    const char* name;
    Script script;
    double firstLevelAfter;  // real seconds after Init by which the level has started
    double notBefore;        // real seconds after Init before which it has not
    bool ready;              // AnalyticsReady afterwards
    // The exact number of warnings over the whole start-up, so a warning repeated per frame would
    // fail the case.
    int warnings;
};

class AnalyticsOutcome : public StartupTest, public ::testing::WithParamInterface<AnalyticsCase> {
protected:
    // `GetParam` is static and the parameter is set before the fixture is made, so it can be read
    // here although the `WithParamInterface` base is not constructed yet.
    AnalyticsOutcome() : StartupTest(GetParam().script) {}
};

TEST_P(AnalyticsOutcome, StartUpGoesOnAndTheFirstLevelInitialises) {
    const AnalyticsCase& c = GetParam();
    world.time().timeScale = 0.0f;  // the wait counts real time, not game time
    GameManager::Init([&] { ran.push_back("level"); });
    const double t0 = Engine::Time::realtimeSinceStartup();
    // The 1e-9 absorbs rounding in the summed 0.1 s frames. For 4.9 the queue is checked at 0, 0.1
    // and so on up to 4.8, and the loop leaves the clock at 4.9; for 0.0 it does not run at all.
    while (Engine::Time::realtimeSinceStartup() - t0 < c.notBefore - 1e-9) {
        EXPECT_TRUE(ran.empty()) << "at " << Engine::Time::realtimeSinceStartup() - t0 << " s";
        runner.Step();
    }
    // Stops at the first completion or once the deadline has passed, so a start-up that hangs
    // fails the next check instead of looping forever.
    while (ran.empty() && Engine::Time::realtimeSinceStartup() - t0 < c.firstLevelAfter + 1e-9)
        runner.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"level"}));
    EXPECT_EQ(GameManager::AnalyticsReady(), c.ready);
    EXPECT_EQ(analytics.collecting(), c.ready);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    if (c.warnings > 0) {
        EXPECT_EQ(log.Count(LogLevel::Warning, "starting without analytics"), 1);
    }
}

// The window of 4.9 to 5.3 s encloses the 5-second wait with a few 0.1 s frames to spare; the
// other two cases must finish in about three frames. The name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsOutcome,
    ::testing::Values(AnalyticsCase{"Ready", Script::Ready, 0.3, 0.0, true, 0},
                      AnalyticsCase{"CannotRun", Script::CannotRun, 0.3, 0.0, false, 1},
                      AnalyticsCase{"NeverAnswers", Script::NeverAnswers, 5.3, 4.9, false, 1}),
    [](const ::testing::TestParamInfo<AnalyticsCase>& p) { return std::string(p.param.name); });

class SlowAnalytics : public StartupTest {
protected:
    // The script never answers by itself, so an answer can only come from the test.
    SlowAnalytics() : StartupTest(Script::NeverAnswers) {}
};

TEST_F(SlowAnalytics, AnAnswerFromAWorkerThreadIsPickedUpByTheNextFrame) {
    GameManager::Init([&] { ran.push_back("level"); });
    runner.Step(3);
    EXPECT_TRUE(ran.empty());
    std::thread worker([&] { analytics.Answer(DependencyStatus::Available); });
    // Joining before the next step makes the answer complete and visible to this thread, so the
    // outcome does not depend on scheduling.
    worker.join();
    runner.Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"level"}));
    EXPECT_TRUE(GameManager::AnalyticsReady());
    // The answer came after 0.3 s, well inside the 5-second wait, so the fallback warning must not
    // appear.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SlowAnalytics, WithNoAnalyticsServiceInstalledStartUpGoesOnWithOneWarning) {
    // `Install` returns the service it replaces; that one is put back after the steps, so the
    // fixture's `installed` is destroyed with its own service in place.
    Platform::AppAnalytics* previous = Platform::Service<Platform::AppAnalytics>::Install(nullptr);
    GameManager::Init([&] { ran.push_back("level"); });
    runner.Step(3);
    Platform::Service<Platform::AppAnalytics>::Install(previous);
    EXPECT_EQ(ran, (std::vector<std::string>{"level"}));
    EXPECT_FALSE(GameManager::AnalyticsReady());
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot run"), 1);
}

}  // namespace
}  // namespace Kestrune
