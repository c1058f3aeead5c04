// The boot scene to the level: the services start in their order, the experiment's event waits
// for analytics like any other, and the level still starts when the app-analytics service cannot
// run or never answers.
#include "monetisation/startup.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/gameplay.h"
#include "battle/level.h"
#include "battle/level_start.h"
#include "framework/config.h"
#include "framework/level_manager.h"
#include "monetisation/attribution.h"
#include "monetisation_fixture.h"
#include "platform/app_analytics.h"
#include "platform/log.h"
#include "platform/network.h"
#include "screens/screens.h"

namespace Kestrune {
namespace {

using Script = Platform::MemoryAppAnalytics::Script;

// Each service notes its start in one journal.
struct Journal {
    // The lines stand in the order of the calls. Four services write here, and RunToLevel adds
    // "level" at the end.
    std::vector<std::string> lines;
};
struct JournalGameAnalytics final : Platform::GameAnalytics {
    // Has no value until Boot's constructor sets it, which must happen before the service is
    // started. The same holds for the other journal services.
    Journal* j;
    void Initialize() override { j->lines.push_back("game analytics"); }
    void AddDesignEvent(std::string_view) override {}
    void AddProgressionEvent(Platform::ProgressionStatus, std::string_view) override {}
    void AddAdEvent(Platform::AdAction, Platform::AdType, std::string_view, std::string_view) override {}
};
struct JournalSocial final : Platform::SocialPlatform {
    Journal* j;
    void Initialize() override { j->lines.push_back("social"); }
};
struct JournalAttribution final : Platform::AttributionService {
    Journal* j;
    void Start(const Platform::AttributionConfig&) override { j->lines.push_back("attribution"); }
    void TrackEvent(std::string_view) override {}
    // Never calls back, so no advertising identifier arrives in these tests.
    void GetAdvertisingId(std::function<void(std::string)>) override {}
};
// Wraps the scripted service instead of replacing it: the check is noted here, and the script
// decides how, or whether, it is answered.
struct JournalAppAnalytics final : Platform::AppAnalytics {
    Journal* j;
    Platform::MemoryAppAnalytics inner;
    explicit JournalAppAnalytics(Script script) : inner(script) {}
    void CheckAndFixDependenciesAsync(CheckDone done) override {
        // Written before the call is passed on, so the line comes ahead of anything the answer
        // sets off.
        j->lines.push_back("dependency check");
        inner.CheckAndFixDependenciesAsync(std::move(done));
    }
    void SetAnalyticsCollectionEnabled(bool on) override { inner.SetAnalyticsCollectionEnabled(on); }
};

// A whole game start in one object: the constructor connects the journal, registers the scenes and
// loads the boot scene, and RunToLevel then steps frames. The order of the members matters.
// Services come first, then the scopes that install them, then the startup and the world that use
// them; destruction runs the other way round.
struct Boot {
    explicit Boot(Script script) : app(script) {
        // One assignment for all four services, made before the boot scene can start any of them.
        gameAnalytics.j = social.j = attribution.j = app.j = &journal;
        deviceRandom.Push(1);  // the variant of this installation: NewFeature
        // All scenes are registered before the first is loaded, so the boot can go on to the level
        // by itself.
        RegisterBootScene(*world);
        RegisterGameplayScene(*world, KESTRUNE_CONTENT_DIR, session);
        RegisterScreens(*world);
        world->scenes().LoadAdditive(Startup::kBootScene);
    }
    ~Boot() {
        // The world goes first and by hand. Left to the member's own destructor, it would outlive
        // the two resets below.
        world.reset();
        LevelManager::Unload();
        // The flag is global and would otherwise make the next test begin with analytics ready.
        GameManager::SetAnalyticsReady(false);
    }
    // Steps until the level has been initialised (its units placed), at most `frames` frames.
    bool RunToLevel(int frames) {
        for (int i = 0; i < frames; ++i) {
            run.Step(1);
            // A later call returns after one frame, and "level" is not written twice.
            if (!journal.lines.empty() && journal.lines.back() == "level") return true;
            const Gameplay* gameplay = Gameplay::Instance();
            // The gameplay object does not exist until its scene is loaded, so the pointer is
            // tested before the state.
            if (gameplay != nullptr && GameManager::Instance()->state() == GameManager::State::Initialized) {
                journal.lines.push_back("level");
                return true;
            }
        }
        return false;
    }

    Journal journal;
    Testing::MemoryServices services;
    // Holds back its answer until FinishInitialize, so the test can see the level start while the
    // ads are still initialising.
    Platform::MemoryAdMediation mediation{/*answerInitialize=*/false};
    Platform::MemoryAppAnalyticsLog appLog;
    Platform::ScriptedSystemRandom deviceRandom;
    JournalGameAnalytics gameAnalytics;
    JournalSocial social;
    JournalAttribution attribution;
    JournalAppAnalytics app;
    Platform::ScopedService<Platform::AdMediation> i1{mediation};
    Platform::ScopedService<Platform::AppAnalyticsLog> i2{appLog};
    Platform::ScopedService<Platform::GameAnalytics> i3{gameAnalytics};
    Platform::ScopedService<Platform::SocialPlatform> i4{social};
    Platform::ScopedService<Platform::AttributionService> i5{attribution};
    Platform::ScopedService<Platform::AppAnalytics> i6{app};
    Platform::ScopedService<Platform::SystemRandom> i7{deviceRandom};
    Startup startup;
    LevelSession session;
    // Held by pointer so that the destructor can end the world before the other members.
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    Engine::HeadlessRunner run{*world, 0.1};
    Platform::LogCapture log;
};

TEST(Startup, TheBootSceneStartsTheServicesInOrderThenTheLevel) {
    Boot boot(Script::Ready);
    // 20 frames are 2 s. On failure the journal is printed and shows how far the start got.
    ASSERT_TRUE(boot.RunToLevel(20)) << ::testing::PrintToString(boot.journal.lines);
    EXPECT_EQ(boot.journal.lines, (std::vector<std::string>{"game analytics", "social", "dependency check",
                                                            "attribution", "level"}));
    EXPECT_TRUE(Config::Initialized());
    EXPECT_EQ(boot.mediation.initializations(), 1) << "Config's first frame started the ads";
    EXPECT_EQ(Ads::Instance()->state(), Ads::State::Initializing) << "the level does not wait for the ad SDK";
    boot.mediation.FinishInitialize();
    EXPECT_EQ(Ads::Instance()->state(), Ads::State::Initialized);
    EXPECT_TRUE(boot.mediation.bannerShown());

    // Queued events are sent during a frame, so one more passes before the log is read.
    boot.run.Step(1);
    ASSERT_FALSE(boot.appLog.events().empty());
    const std::string& first = boot.appLog.events().front().name;
    // Only the two ends of the name are compared; the part between them is left open.
    EXPECT_TRUE(first.starts_with("AB_") && first.ends_with("_NewFeature"))
        << first << ": drawn from the device";
    EXPECT_EQ(boot.log.Count(Platform::LogLevel::Warning), 0);
}

TEST(Startup, TheLevelStartsAlsoWhenAnalyticsCannotRunOrNeverAnswers) {
    // Two ways to fail: an answer that the service cannot run, and no answer at all, which only
    // the timeout can end.
    for (const Script script : {Script::CannotRun, Script::NeverAnswers}) {
        Boot boot(script);
        // Ten frames make a second, so this is the timeout in frames plus one second for the level
        // to load.
        ASSERT_TRUE(boot.RunToLevel(static_cast<int>(GameManager::kAnalyticsTimeout * 10) + 10))
            << static_cast<int>(script);
        // Exactly one warning in both cases, whether the service refused or stayed silent.
        EXPECT_EQ(boot.log.Count(Platform::LogLevel::Warning, "app-analytics"), 1);
        EXPECT_TRUE(boot.appLog.events().empty()) << "events wait: the service never became ready";
        // Kept in the queue, not lost: it would still go out if the service became ready.
        EXPECT_EQ(Analytics::Instance()->queued(), 1u) << "the experiment's event";
    }
}

}  // namespace
}  // namespace Kestrune
