// Rewarded videos: one outcome per request, the refused second request, the failure toasts, the
// sound muted only while a video plays, the display deadline, and the load back-off.
#include "monetisation/ads.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_builder.h"
#include "framework/scene_manager.h"
#include "framework/scene_shield.h"
#include "framework/skin.h"
#include "framework/sound_manager.h"
#include "monetisation/analytics.h"
#include "monetisation_fixture.h"
#include "platform/log.h"

namespace Kestrune {
namespace {

using Platform::AdShowScript;
using State = RewardedVideoState;

// Drives rewarded videos against an in-memory mediation, with time moved by hand at 0.1 s a frame.
// A typical test starts the ads, scripts how the next show goes, requests a video and then ends it
// or makes it fail. It compares the outcomes collected by the request's callback with the toasts,
// the reported events, the sound volume and the loading shield. Scripts and load failures have to
// be set before the show or load they are meant for.
struct AdsTest : ::testing::Test, Testing::MonetisationFixture {
    void StartAds() {
        Ads::Init();
        // The in-memory mediation answers during Init, so no frame is needed first. A failed
        // ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(Ads::Instance()->state(), Ads::State::Initialized);
        runner.Step(1);
    }
    // Records the outcomes of one request.
    Ads::RewardedVideoCallback Into(std::vector<State>& outcomes) {
        // Holds a reference: the vector has to live until the request has ended, which may be many
        // frames later.
        return [&outcomes](State s) { outcomes.push_back(s); };
    }
    float SfxVolume() { return SoundManager::Instance()->sfxPlayer()->volume; }
    bool ShieldUp() {
        // The 8 frames are 0.8 s that pass for the whole game, so each call also brings deadlines
        // and load retries closer.
        runner.Step(8);  // past the shield's 0.5 s fade
        return SceneManager::Instance()->loadingShield->gameObject().activeSelf();
    }
    Platform::LogCapture log;
};

TEST_F(AdsTest, BeforeInitialisedTheRequestIsNotReadyWithTheToastOfTheNetworkState) {
    struct Case {
        bool reachable;
        const char* toast;
    };
    // Ads::Init is not called here, so the ads are not initialised in either round; only the
    // network differs.
    for (const Case c : {Case{true, Ads::kNoVideoMessage}, Case{false, Ads::kNoInternetMessage}}) {
        network.SetReachable(c.reachable);
        toast.Clear();
        std::vector<State> outcomes;
        Ads::ShowRewardedVideo("WinBonusGems", Into(outcomes));
        EXPECT_EQ(outcomes, std::vector<State>{State::NotReady});
        EXPECT_EQ(toast.messages(), std::vector<std::string>{c.toast});
    }
    // Counted over both rounds, one failure for each request.
    EXPECT_EQ(AppEvents(Analytics::kRewardedVideoFailed), 2);
    EXPECT_EQ(mediation.showsAsked(), 0);
}

TEST_F(AdsTest, ASecondRequestIsClosedAtOnceAndTheRunningVideoKeepsItsPlacement) {
    StartAds();
    std::vector<State> first, second;
    Ads::ShowRewardedVideo("UpgradeDmgAds", Into(first));
    Ads::ShowRewardedVideo("Add3Key", Into(second));
    // The refusal arrives inside the call, while the first request stays open without an outcome.
    EXPECT_EQ(second, std::vector<State>{State::Closed});
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(Ads::Instance()->rewardedVideoPlace(), "UpgradeDmgAds");
    EXPECT_EQ(SfxVolume(), 0.0f) << "muted while the video plays";

    ASSERT_TRUE(mediation.EndVideo());
    EXPECT_EQ(first, std::vector<State>{State::Watched});
    EXPECT_EQ(SfxVolume(), 1.0f);
    // The second request must not overwrite the placement: the reports sent after it still have to
    // name the first one.
    for (const auto& e : appLog.events()) {
        if (e.name == Analytics::kRewardedVideoShown || e.name == Analytics::kRewardedVideoWatched) {
            EXPECT_EQ(e.parameters, (Platform::EventParameters{{"place", "UpgradeDmgAds"}})) << e.name;
        }
    }
    // One click for two requests: the refused one leaves no event here.
    EXPECT_EQ(AppEventNames(), (std::vector<std::string>{"ad_rw_clicked", "ad_rw_shown", "ad_rw_watched"}));
    // One load from the start and one after the close.
    EXPECT_EQ(mediation.loads(), 2) << "the next video is loaded after the close";
}

TEST_F(AdsTest, AVideoClosedEarlyGivesClosedAndNoWatchedReport) {
    StartAds();
    mediation.ScriptNextShow(AdShowScript::CloseEarly);
    std::vector<State> outcomes;
    Ads::ShowRewardedVideo("UsingCard", Into(outcomes));
    ASSERT_TRUE(mediation.EndVideo());
    EXPECT_EQ(outcomes, std::vector<State>{State::Closed});
    EXPECT_EQ(AppEvents(Analytics::kRewardedVideoWatched), 0);
    EXPECT_EQ(SfxVolume(), 1.0f);
    EXPECT_FALSE(ShieldUp());
}

TEST_F(AdsTest, DisplayFailuresGiveFailedWithTheToastAndRestoreTheSoundOnlyWhenMuted) {
    StartAds();
    std::vector<State> outcomes;
    // The script covers a single show; the second request below displays normally.
    mediation.ScriptNextShow(AdShowScript::FailDisplay);
    Ads::ShowRewardedVideo("btnSpinAd", Into(outcomes));
    // No frame is stepped: a display failure reaches the callback during the request itself.
    EXPECT_EQ(outcomes, std::vector<State>{State::Failed});
    EXPECT_EQ(toast.messages(), std::vector<std::string>{Ads::kNoVideoMessage});
    EXPECT_FALSE(ShieldUp());

    // A failure after the display (which muted the sound) gives the sound back.
    Ads::ShowRewardedVideo("btnSpinAd", Into(outcomes));
    EXPECT_EQ(SfxVolume(), 0.0f);
    ASSERT_TRUE(mediation.FailVideoOnScreen());
    // Both requests write to the same vector, so the list also proves that neither gave two
    // outcomes.
    EXPECT_EQ(outcomes, (std::vector<State>{State::Failed, State::Failed}));
    EXPECT_EQ(SfxVolume(), 1.0f);
    EXPECT_FALSE(Ads::Instance()->requestInProgress());
}

TEST_F(AdsTest, NoMessageIsShownOverAPlayingVideo) {
    StartAds();
    mediation.ScriptNextShow(AdShowScript::CloseEarly);
    std::vector<State> outcomes;
    Ads::ShowRewardedVideo("btnSpinAd", Into(outcomes));
    ASSERT_TRUE(outcomes.empty()) << "the video is on screen";
    Ads::ShowRewardedVideoFailMessage();
    Ads::ShowMessage("Not enough coins");
    // This request does get an outcome in the same vector; the test only looks at the toasts.
    Ads::ShowRewardedVideo("Add3Key", Into(outcomes));  // a press behind the video
    EXPECT_TRUE(toast.messages().empty());
    mediation.EndVideo();
    Ads::ShowMessage("Not enough coins");
    // A single message: those sent during the video were dropped, not held back until its end.
    EXPECT_EQ(toast.messages(), std::vector<std::string>{"Not enough coins"}) << "after the video";
}

TEST_F(AdsTest, AVideoOfferLooksWaitingUntilAVideoIsLoadedAndAPressThenToasts) {
    mediation.FailNextLoads(1);  // the first load fails: the next comes 2 s later
    Ads::Init();
    Engine::UiBuilder ui = Engine::UiBuilder::Canvas(world, "Offers");
    Engine::UiElement element = Skin::Button(ui, "Spin", "Watch a video", ButtonStyle::Video);
    auto* offer = element.object().AddComponent<RewardedVideoOffer>();
    offer->place = "btnSpinAd";
    auto* button = element.object().GetComponent<Engine::Button>();
    // The loading mark is a child of the button, found by name; the offer switches it on and off.
    const Engine::GameObject* mark = element.object().FindChild(kVideoLoadingName);
    ASSERT_NE(mark, nullptr);
    std::vector<State> outcomes;
    button->onClick.AddListener([&] { Ads::ShowRewardedVideo(offer->place, Into(outcomes)); });

    // The offer sets its look during a frame, so one has to pass before it is checked.
    runner.Step(1);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(button->normalColour, RewardedVideoOffer::kWaitingTint);
    EXPECT_TRUE(toast.messages().empty()) << "nothing is toasted before a press";
    // A waiting button still takes presses. The request behind it answers NotReady and shows the
    // toast.
    button->Click();
    EXPECT_EQ(outcomes, std::vector<State>{State::NotReady});
    EXPECT_EQ(toast.messages(), std::vector<std::string>{Ads::kNoVideoMessage});

    // 25 frames are 2.5 s, past the 2 s wait after the first failed load.
    runner.Step(25);  // the retry loads a video
    ASSERT_TRUE(Ads::RewardedVideoReady());
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(button->normalColour, Engine::Colour(1.0f));
    button->Click();
    EXPECT_TRUE(mediation.EndVideo());
    EXPECT_EQ(outcomes, (std::vector<State>{State::NotReady, State::Watched}));

    runner.Step(1);  // the watched video is gone; the next one is loading
    // Takes the loaded video away, so the offer has to fall back to its waiting look on the next
    // frame.
    mediation.ExpireVideo();
    runner.Step(1);
    EXPECT_TRUE(mark->activeSelf());
    offer->SetEnabled(false);  // the screen stops offering a video here
    // No frame is stepped here: disabling the offer restores the button at once.
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(button->normalColour, Engine::Colour(1.0f));
    EXPECT_EQ(toast.messages(), std::vector<std::string>{Ads::kNoVideoMessage})
        << "one toast, for the one press";
}

TEST_F(AdsTest, AVideoThatNeverDisplaysFailsAfterSixtySecondsOfRealTime) {
    StartAds();
    mediation.ScriptNextShow(AdShowScript::NeverDisplay);
    std::vector<State> outcomes;
    Ads::ShowRewardedVideo("BonusDailyAds", Into(outcomes));
    EXPECT_TRUE(ShieldUp());
    Engine::Time::SetTimeScale(0.0f);  // a paused game does not hold the deadline
    // The 8 frames spent in ShieldUp count too: 598 frames are 59.8 s, just short of the deadline,
    // and the 20 below bring it to 61.8 s.
    runner.Step(590);
    EXPECT_TRUE(outcomes.empty()) << "still waiting before 60 s";
    runner.Step(20);
    // The time scale is global, so it is set back before the checks; ShieldUp needs the fade to
    // run.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(outcomes, std::vector<State>{State::Failed});
    EXPECT_FALSE(ShieldUp());
    EXPECT_FALSE(Ads::Instance()->requestInProgress());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "neither displayed nor failed"), 1);
}

TEST_F(AdsTest, FailedLoadsBackOffTwoToSixtyFourSecondsAndALoadResetsTheSequence) {
    mediation.FailNextLoads(7);
    Ads::Init();
    Ads* ads = Ads::Instance();
    // The wait doubles after each failure and stops growing at 64 s, hence the same value for the
    // sixth and seventh.
    for (const double wait : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
        const int failures = ads->rwLoadAttempts(), loads = mediation.loads();
        int frames = 0;
        // The limit of 1000 frames is 100 s, longer than the longest wait, so a retry that never
        // comes fails the test instead of hanging it.
        while (mediation.loads() == loads && frames < 1000) {
            runner.Step(1);
            ++frames;
        }
        // A retry can only happen on a frame, so one frame of 0.1 s is allowed either way, plus a
        // little for rounding.
        EXPECT_NEAR(frames * 0.1, wait, 0.1 + 1e-6) << "after " << failures << " failures";
    }
    // One load from Init and seven retries.
    EXPECT_EQ(mediation.loads(), 8) << "the eighth load succeeded";
    EXPECT_EQ(ads->rwLoadAttempts(), 0);
    // A negative time means that no retry is waiting.
    EXPECT_LT(ads->retryScheduledIn(), 0.0);
    EXPECT_TRUE(Ads::RewardedVideoReady());

    // The next failure starts from 2 s again.
    mediation.FailNextLoads(1);
    mediation.ScriptNextShow(AdShowScript::CloseEarly);
    // A request may come without a callback.
    Ads::ShowRewardedVideo("Ads3Card", {});
    mediation.EndVideo();
    // Read without stepping a frame, so nearly the whole wait is still left.
    EXPECT_NEAR(ads->retryScheduledIn(), 2.0, 1e-3);
}

TEST_F(AdsTest, TheBannerIsMadeAtTheBottomOnBlackAndShown) {
    StartAds();
    EXPECT_TRUE(mediation.bannerShown());
    EXPECT_EQ(mediation.bannerPosition(), Platform::BannerPosition::BottomCenter);
    EXPECT_EQ(mediation.bannerBackground(), (Platform::AdColour{0, 0, 0, 1}));
    // Checks the length only, so the test does not repeat the key.
    EXPECT_EQ(mediation.sdkKey().size(), 86u);
    EXPECT_EQ(attribution.starts(), 1) << "the ads' start asks attribution too";
}

}  // namespace
}  // namespace Kestrune
