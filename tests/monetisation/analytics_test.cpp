// Analytics: the queue until the app-analytics service is ready, its bound, the two sends of
// LogEvent, the error line, the level reports; Attribution's tokens and user id.
#include "monetisation/analytics.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "framework/build_settings.h"
#include "framework/profile.h"
#include "monetisation/attribution.h"
#include "monetisation_fixture.h"
#include "platform/log.h"

namespace Kestrune {
namespace {

using Event = Platform::MemoryAppAnalyticsLog::Event;
using Platform::LogLevel;

// Follows events from the Analytics and Attribution calls to the in-memory services that record
// them. Readiness is a global flag in GameManager: until it is set, app events wait in a queue,
// and the first frame after that sends them in order. Once the queue is empty, an event goes out
// inside the call. Attribution has its own start, and tokens tracked before it are lost.
struct AnalyticsTest : ::testing::Test, Testing::MonetisationFixture {
    // Overrides the fixture's default, so each test chooses when the service becomes ready.
    AnalyticsTest() : MonetisationFixture(/*analyticsReady=*/false) {}
    Platform::LogCapture log;
};

TEST_F(AnalyticsTest, EventsBeforeReadinessAreSentInOrderOnTheFirstReadyFrameLaterOnesAtOnce) {
    Analytics::LogAppEvent("first");
    Analytics::LogAppEvent("second", "place", "WinBonusGems");
    Analytics::LogAppEvent("third", "a", "1", "b", "2");
    runner.Step(3);
    EXPECT_TRUE(appLog.events().empty()) << "nothing is sent before the service is ready";

    GameManager::SetAnalyticsReady(true);
    // Setting the flag sends nothing by itself; the queue is emptied during a frame.
    runner.Step(1);
    EXPECT_EQ(appLog.events(), (std::vector<Event>{{"first", {}},
                                                   {"second", {{"place", "WinBonusGems"}}},
                                                   {"third", {{"a", "1"}, {"b", "2"}}}}));
    Analytics::LogAppEvent("fourth");
    // No frame lies between the call and this check.
    EXPECT_EQ(appLog.events().size(), 4u) << "sent during the call";
    EXPECT_EQ(Analytics::Instance()->queued(), 0u);
}

TEST_F(AnalyticsTest, LogEventMakesOneAppEventAndOneDesignEventOfTheSameName) {
    // No frame is stepped in this test: with nothing queued, a ready service gets the event
    // directly.
    GameManager::SetAnalyticsReady(true);
    Analytics::LogEvent("level_3_UpgradeDmg");
    EXPECT_EQ(appLog.events(), (std::vector<Event>{{"level_3_UpgradeDmg", {}}}));
    EXPECT_EQ(gameAnalytics.calls(), std::vector<std::string>{"design level_3_UpgradeDmg"});
}

TEST_F(AnalyticsTest, TheQueueKeepsTheNewestThousandWithOneWarning) {
    for (int i = 0; i < 1005; ++i)
        Analytics::LogAppEvent(fmt::format("e{}", i));
    // 1005 events against a limit of 1000: the five oldest, e0 to e4, are dropped, which leaves e5
    // at the front.
    EXPECT_EQ(Analytics::Instance()->queued(), Analytics::kMaxQueued);
    // Five events were dropped but only one warning written, so a long wait does not flood the
    // log.
    EXPECT_EQ(log.Count(LogLevel::Warning, "oldest"), 1);
    GameManager::SetAnalyticsReady(true);
    runner.Step(1);
    ASSERT_EQ(appLog.events().size(), 1000u);
    EXPECT_EQ(appLog.events().front().name, "e5");
    EXPECT_EQ(appLog.events().back().name, "e1004");
}

TEST_F(AnalyticsTest, AFailedSendIsLoggedAndTheDrainGoesOn) {
    Analytics::LogAppEvent("lost");
    Analytics::LogAppEvent("kept");
    // The first send throws. Its event is not tried again, and the next one still goes out in the
    // same frame.
    appLog.ThrowOnNext(1);
    GameManager::SetAnalyticsReady(true);
    runner.Step(1);
    EXPECT_EQ(appLog.events(), (std::vector<Event>{{"kept", {}}}));
    EXPECT_EQ(log.Count(LogLevel::Error, "[AppAnalytics] analytics exception: service not ready"), 1);
}

TEST_F(AnalyticsTest, LevelReportsCarryTheLevelNumberToAllThreeServices) {
    GameManager::SetAnalyticsReady(true);
    // Needed before the reports, because a token tracked before the start would be dropped.
    Attribution::Init();
    // The reports take no level argument; they read the number from the profile.
    Profile::SetLevel(7);
    Analytics::LogLevelStartEvent();
    Analytics::LogLevelFailEvent();
    Analytics::LogLevelCompleteEvent();
    EXPECT_EQ(AppEventNames(),
              (std::vector<std::string>{"level_7_start", "level_7_fail", "level_7_complete"}));
    EXPECT_EQ(gameAnalytics.calls(), (std::vector<std::string>{"progression start 7", "progression fail 7",
                                                               "progression complete 7"}));
    // Only the start of a level has an attribution token; failing and completing add none.
    EXPECT_EQ(attribution.tokens(),
              std::vector<std::string>{std::string(BuildSettings::AttributionLevelStartToken())});
}

TEST_F(AnalyticsTest, AttributionStartsOnceDropsEarlyTokensAndIgnoresAnEmptyUserId) {
    Attribution::TrackEvent("early1");
    // Dropped rather than queued: the list at the end of the test holds tok123 alone.
    EXPECT_TRUE(attribution.tokens().empty());
    Attribution::Init();
    // Repeated on purpose: the second call must not start the service again.
    Attribution::Init();
    EXPECT_EQ(attribution.starts(), 1);
    EXPECT_EQ(attribution.config().appToken, BuildSettings::AttributionAppToken());
    EXPECT_EQ(attribution.config().environment, "production");
    // The in-memory service hands over its identifier during Init, so the user id is set without a
    // frame.
    EXPECT_EQ(appLog.userId(), "memory-ad-id") << "the advertising identifier is the user id";
    Attribution::SetUserId("");
    // Still the one call made by Init; the empty id never reached the service.
    EXPECT_EQ(appLog.userIdSets(), 1);
    Attribution::TrackEvent("tok123");
    EXPECT_EQ(attribution.tokens(), std::vector<std::string>{"tok123"});
}

TEST(BuildSettings, KeysAndTokensHaveTheirServicesForms) {
    const auto all = [](std::string_view text, auto good) {
        // True for an empty text as well, which is why the checks below also compare the length.
        return std::all_of(text.begin(), text.end(), good);
    };
    // The cast is required: isalnum has undefined behaviour for a negative char.
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    // Upper-case digits fail on purpose, since the ad unit ids are expected in lower case.
    const auto lowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    const auto lowerAlnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
    EXPECT_TRUE(BuildSettings::AdSdkKey().size() == 86 && all(BuildSettings::AdSdkKey(), alnum));
    for (const std::string_view unit : {BuildSettings::RewardedAdUnitId(), BuildSettings::BannerAdUnitId()})
        EXPECT_TRUE(unit.size() == 16 && all(unit, lowerHex)) << unit;
    EXPECT_TRUE(BuildSettings::AttributionAppToken().size() == 12 &&
                all(BuildSettings::AttributionAppToken(), lowerAlnum));
    for (const std::string_view token :
         {BuildSettings::AttributionLevelStartToken(), BuildSettings::AttributionRwClickedToken(),
          BuildSettings::AttributionRwShownToken(), BuildSettings::AttributionRwWatchedToken()})
        EXPECT_TRUE(token.size() == 6 && all(token, lowerAlnum)) << token;
    EXPECT_FALSE(BuildSettings::SdkName().empty());
}

}  // namespace
}  // namespace Kestrune
