// The HUD's arrival routine over the clock: offline earnings and their caps, the daily calendar
// (level 3, same day, next day, passed-over and skipped days, the spins and missions of a new
// day), the feature gates by level, the mission red dot, the balances and the battle's hooks.
#include "screens/global_ui.h"

#include <gtest/gtest.h>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/utility.h"
#include "engine/ui/ui_system.h"
#include "hud_fixture.h"
#include "screens/daily_reward.h"
#include "screens/money_effect_canvas.h"

namespace Kestrune {
namespace {

using Testing::HudFixture;

// Checks what the HUD decides each time the home screen arrives, from the saved profile and the
// services' clock. A test writes the level, leave time or day counters, moves the clock, calls
// Arrive and reads panels, buttons and profile. Two times are in play: services.clock is the date
// and time the rewards depend on, while Wait runs the world's frames for delays and animations.
// Arrivals in one test share a profile, so what an earlier one stored shapes the next. The later
// tests cover the battle's hooks, the countdown text and how panels cover a wide window.
struct GlobalUITest : HudFixture {};

TEST_F(GlobalUITest, OfflineEarningsByWholeHoursCappedWithAndWithoutTheVideo) {
    StartAds();
    struct Case {
        int minutesAway;
        bool panel;
        int paid, paidWithVideo;
    };
    // Whole hours pay 2000 each, or 3000 with the video: 119 minutes count as one hour, 59 as
    // none. Twelve hours give 24000; 13 and 50 hours both stop at 24001. The capped video amount
    // is 36003, which is not exactly one and a half times 24001, so both columns are written out.
    // The negative row is a leave time two hours in the future, as after the clock was set back,
    // and offers nothing.
    const Case cases[] = {{59, false, 0, 0},
                          {119, true, 2000, 3000},
                          {12 * 60, true, 24000, 36000},
                          {13 * 60, true, 24001, 36003},
                          {50 * 60, true, 24001, 36003},
                          {-120, false, 0, 0}};
    for (const Case& c : cases) {
        for (const bool video : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.minutesAway << " min away, video " << video);
            Profile::SetCoinAmount(0);
            Profile::SetLogOutTime(services.clock.Now().AddSeconds(-60 * c.minutesAway));
            Arrive();
            Wait(0.5);
            ASSERT_EQ(Shown(hud->panelOffline), c.panel);
            if (!c.panel) continue;
            EXPECT_EQ(TextOf(hud->txtAmountOffline), Utility::Convert(c.paid));
            if (video) {
                hud->ClaimOfflineRewardAd();
                ASSERT_TRUE(mediation.EndVideo());
            } else {
                hud->ClaimOfflineReward();
            }
            EXPECT_EQ(Profile::CoinAmount(), video ? c.paidWithVideo : c.paid);
            // Claiming moves the leave time to now, so the same hours cannot be paid again on the
            // next arrival.
            EXPECT_EQ(Profile::LogOutTime(), services.clock.Now());
            Wait(0.5);
            EXPECT_FALSE(Shown(hud->panelOffline));
        }
    }
    // Four of the six rows open the panel, and each logs the event once, in its video pass.
    EXPECT_EQ(AppEvents("level_1_claim_bonus_offline_reward"), 4);
}

TEST_F(GlobalUITest, TheVideoOfflineAmountIsFixedWhenTheOfferIsPressed) {
    StartAds();
    Profile::SetLogOutTime(services.clock.Now().AddSeconds(-5 * 3600));
    Arrive();
    EXPECT_EQ(TextOf(hud->txtAmountOffline), Utility::Convert(10000));
    hud->ClaimOfflineRewardAd();
    hud->OnApplicationPause(true);  // a full-screen video pauses the app: the leave time becomes now
    ASSERT_TRUE(mediation.EndVideo());
    // Five hours are worth 10000, and the video makes it 15000. Worked out again after the pause,
    // the time away would be zero hours.
    EXPECT_EQ(Profile::CoinAmount(), 15000);
}

TEST_F(GlobalUITest, PlayingIsNotOfflineTime) {
    // Forty minutes is less than one whole hour, so this arrival opens no panel.
    Profile::SetLogOutTime(services.clock.Now().AddSeconds(-40 * 60));
    Arrive();
    EXPECT_FALSE(Shown(hud->panelOffline));
    EXPECT_EQ(Profile::LogOutTime(), services.clock.Now()) << "an arrival without the panel starts the play";
    // Both clocks move together in steps of a minute, which gives the running HUD frames in which
    // to carry the leave time forward. Had it stayed at the first arrival, 90 minutes would count
    // as one whole hour and open the panel.
    for (int minute = 0; minute < 90; ++minute) {  // an hour and a half on one level
        services.clock.Advance(60);
        Wait(60.0);
    }
    Arrive();
    EXPECT_FALSE(Shown(hud->panelOffline)) << "the leave time follows the play";
    hud->OnApplicationPause(true);  // then the player leaves for two hours
    for (int minute = 0; minute < 120; ++minute) {
        services.clock.Advance(60);
        Wait(60.0);  // the process may still run in the background: the pause's time is kept
    }
    Arrive();
    EXPECT_TRUE(Shown(hud->panelOffline));
    // Two hours at 2000 each. If the frames run after the pause had still moved the leave time,
    // nothing would be owed.
    EXPECT_EQ(TextOf(hud->txtAmountOffline), Utility::Convert(4000));
}

TEST_F(GlobalUITest, QuittingStoresTheLeaveTimeInTheSavedFile) {
    Platform::DateTime quit;
    {
        Engine::World run;  // a whole run of the game, which ends when its world does
        Profile::SetLevel(2);
        Engine::HeadlessRunner(run, 0.1).Step(3);
        // No frame runs after this advance, so the expected time can only be stored by the world's
        // end, not by the last step.
        services.clock.Advance(600);
        quit = services.clock.Now();
    }
    // Moves the clock on so that a leave time taken at the check, rather than at the quit, would
    // differ by two hours.
    services.clock.Advance(7200);
    EXPECT_TRUE(Profile::CheckLogoutTime()) << "the next run reads it from the file";
    EXPECT_EQ(Profile::LogOutTime(), quit);
}

TEST_F(GlobalUITest, TheCalendarStartsAtLevel3WithDay1) {
    Profile::SetLevel(2);
    Arrive();
    EXPECT_FALSE(Shown(hud->panelDaily));
    EXPECT_TRUE(Profile::Data()->timeFirstLogin.empty()) << "no calendar before level 3";

    Profile::SetLevel(3);
    Arrive();
    EXPECT_EQ(Profile::IndexDailyReward(), 0);
    EXPECT_EQ(Profile::MaxIndexDailyReward(), 0);
    EXPECT_TRUE(Shown(hud->panelDaily));
    ASSERT_EQ(hud->listDailyReward.size(), 7u);
    // The panel opens with the arrival, but today's cell is only marked after a delay, so the cell
    // checks wait.
    Wait(0.6);
    ASSERT_TRUE(hud->currentDailyReward);
    // Cell ids count from 0 while the label counts from 1.
    EXPECT_EQ(hud->currentDailyReward->id, 0);
    EXPECT_EQ(TextOf(hud->currentDailyReward->txtDay), "Day 1");
    EXPECT_TRUE(Active(hud->currentDailyReward->imgBorder));
}

TEST_F(GlobalUITest, ClaimedTodayStaysClosedAndTheNextDayOpensOnTheNextCell) {
    Profile::SetLevel(3);
    Arrive();
    Wait(0.6);
    hud->ClaimDaily();
    // ClaimDaily only opens the offer for a coin day; this call pays it and moves the index to 1.
    hud->ClaimBonus();
    EXPECT_EQ(Profile::IndexDailyReward(), 1);
    services.clock.Advance(3600);
    Arrive();
    Wait(0.6);
    EXPECT_FALSE(Shown(hud->panelDaily)) << "the same day";
    EXPECT_TRUE(Active(hud->listDailyReward[1]->imgBorder)) << "tomorrow's cell is marked";
    EXPECT_FALSE(hud->btnClaimDaily->interactable);

    NextDay();
    Arrive();
    Wait(0.6);
    // The new day raises the maximum from 0 to 1. It now equals the index again, which is what
    // makes the next cell claimable; an hour earlier the index was still ahead and the panel
    // stayed closed.
    EXPECT_EQ(Profile::MaxIndexDailyReward(), 1);
    EXPECT_EQ(Profile::IndexDailyReward(), 1);
    EXPECT_TRUE(Shown(hud->panelDaily));
    ASSERT_TRUE(hud->currentDailyReward);
    EXPECT_EQ(hud->currentDailyReward->id, 1);
}

TEST_F(GlobalUITest, AnUnclaimedDayIsPassedOverAndSkippedDaysCountAsOne) {
    Profile::SetLevel(3);
    Arrive();  // day 1, not claimed
    NextDay(3);
    Arrive();
    Wait(0.6);
    EXPECT_EQ(Profile::MaxIndexDailyReward(), 1) << "three days away are one step";
    // Nobody claimed day 1, yet the index is pulled up to the new maximum, so the missed reward
    // cannot be collected later.
    EXPECT_EQ(Profile::IndexDailyReward(), 1);
    EXPECT_TRUE(Active(hud->listDailyReward[0]->imgCollected)) << "day 1 shows as taken";
    EXPECT_EQ(hud->currentDailyReward->id, 1);
}

TEST_F(GlobalUITest, ANewDaySetsTwoSpinsAndClearsTheMissions) {
    Profile::SetLevel(15);
    Arrive();
    // An unusual count shows that the new day sets the spins to 2; adding two would leave -1. The
    // missions below are also added after the first arrival, so that the next day's arrival is the
    // one that must clear them.
    Profile::SetCheckTimeSpinWheel(-3);
    Profile::AddDailyMissionDoing(0, TypeMission::WinBattles, 1);
    Profile::AddDailyMissionFinished(TypeMission::KillSpiders);
    NextDay();
    Arrive();
    EXPECT_EQ(Profile::CheckTimeSpinWheel(), 2);
    EXPECT_TRUE(Profile::TakeListMissionDoing().empty());
    EXPECT_TRUE(Profile::TakeListMissionFinish().empty());
}

TEST_F(GlobalUITest, FeatureGatesByLevel) {
    struct Case {
        int level;
        bool wheelButton, wheelOpens, missions, collection;
    };
    // The four rows bracket the gates. At level 7 nothing is offered; at 12 the wheel opens by
    // itself on arrival, while at 13 it only has its button. The collection is still hidden at 13
    // and present at 25.
    for (const Case c : {Case{7, false, false, false, false}, Case{12, true, true, true, false},
                         Case{13, true, false, true, false}, Case{25, true, false, true, true}}) {
        SCOPED_TRACE(c.level);
        Profile::SetLevel(c.level);
        // With one spin left at every level, the red dot depends only on whether the wheel's
        // button is there.
        Profile::SetCheckTimeSpinWheel(1);
        Arrive();
        EXPECT_EQ(Active(hud->btnOpenLuckyPanel), c.wheelButton);
        EXPECT_EQ(Shown(hud->panelLuckyWheel), c.wheelOpens);
        EXPECT_EQ(Active(hud->btnOpenDailyMissionPanel), c.missions);
        EXPECT_EQ(Active(hud->btnOpenCollection), c.collection);
        EXPECT_EQ(Active(hud->imgRedDotLucky), c.wheelButton) << "a free spin waits";
    }
}

TEST_F(GlobalUITest, Level21HidesTheSideButtonsAndStoresTheDefaultStartCards) {
    Profile::SetLevel(21);
    Arrive();
    EXPECT_FALSE(Active(hud->btnOpenCollection));
    EXPECT_FALSE(Active(hud->btnOpenLuckyPanel));
    EXPECT_FALSE(Active(hud->btnOpenDailyMissionPanel));
    // The arrival itself stores the three cards in slots 0 to 2, before the tutorial is finished.
    EXPECT_EQ(Profile::TakeInformationSelectedCard(0), CardType::PlusN);
    EXPECT_EQ(Profile::TakeInformationSelectedCard(1), CardType::Evolve);
    EXPECT_EQ(Profile::TakeInformationSelectedCard(2), CardType::IronArmor);
    hud->OnFinishTutorialSelectCard();
    EXPECT_TRUE(Active(hud->btnOpenCollection));
    EXPECT_TRUE(Active(hud->btnOpenLuckyPanel));
    EXPECT_TRUE(Active(hud->btnOpenDailyMissionPanel));
}

TEST_F(GlobalUITest, TheMissionDotShowsWhenAnyMissionInProgressIsFinished) {
    Profile::SetLevel(9);
    Arrive();
    EXPECT_FALSE(Active(hud->imgRedDotDailyMission));
    Profile::AddDailyMissionDoing(0, TypeMission::WinBattles, 3);    // finished (3 of 3)
    Profile::AddDailyMissionDoing(1, TypeMission::CollectCards, 4);  // not yet (4 of 10)
    hud->CheckAnyMissionFinished();
    EXPECT_TRUE(Active(hud->imgRedDotDailyMission)) << "a finished first mission is not hidden by the second";
    // Progress goes back to 1 of 3, so the check must also switch the dot off, not just on.
    Profile::SaveDailyMissionDoing(TypeMission::WinBattles, 1);
    hud->CheckAnyMissionFinished();
    EXPECT_FALSE(Active(hud->imgRedDotDailyMission));
}

TEST_F(GlobalUITest, UpdateMoneyCountsTheLevelsCoinsAndHandsThemToTheHomeScreen) {
    Profile::SetCoinAmount(1000);
    Arrive();
    Engine::GameObject& level = *world.CreateObject("Gameplay");
    Gameplay* gameplay = level.AddComponent<Gameplay>();
    level.SetActive(false);  // published, but the level itself does not start
    // These coins belong to the running level and are not in the profile, so the HUD has to add
    // them: 1000 + 300 = 1300.
    gameplay->CoinsEarned = 300;
    hud->UpdateMoney(true);
    EXPECT_EQ(TextOf(hud->moneyTxt), Utility::Convert(1300));
    EXPECT_EQ(HomeUI::amountMoney, 300);
    EXPECT_EQ(Profile::CoinAmount(), 1000) << "the result screens pay the level's coins in";
    const auto effects = [&] {
        int n = 0;
        // Counts only effects active in the hierarchy, because a finished effect is switched off
        // and should no longer count.
        for (const MoneyEffectCanvas* e : world.FindObjectsOfType<MoneyEffectCanvas>())
            n += e->gameObject().activeInHierarchy();
        return n;
    };
    // The earlier call with true refreshed the text without a fly-in; the hook below passes false
    // and gets one.
    EXPECT_EQ(effects(), 0);
    Gameplay::HudUpdateMoney(false);  // as an enemy's death or a claim does, with the fly-in
    EXPECT_EQ(effects(), 1);
    Wait(1.1);
    EXPECT_EQ(effects(), 0) << "an effect switches itself off after 1 s";
    world.Destroy(&level);
    runner.Step(1);
}

TEST_F(GlobalUITest, TheRunHidesTheThreeSideButtons) {
    Profile::SetLevel(25);
    Arrive();
    ASSERT_TRUE(Active(hud->btnOpenCollection));
    Engine::GameObject& field = *world.CreateObject("GameController");
    // A bare GameController is enough here, since the change of state alone must reach the HUD.
    field.AddComponent<GameController>()->ChangeState(GameState::Running);
    EXPECT_FALSE(Active(hud->btnOpenCollection));
    EXPECT_FALSE(Active(hud->btnOpenLuckyPanel));
    EXPECT_FALSE(Active(hud->btnOpenDailyMissionPanel));
    world.Destroy(&field);
    runner.Step(1);
}

TEST(CountdownText, TwoDigitsEach) {
    EXPECT_EQ(CountdownText(7 * 3600 + 5 * 60 + 9), "07:05:09");
    // A countdown already past its end is held at zero and shows no minus sign.
    EXPECT_EQ(CountdownText(-5), "00:00:00");
}

// On a window wider than the screen's canvas a HUD panel dims and stops the world beside the
// canvas too: a press there must not reach the track under the panel.
TEST_F(GlobalUITest, APanelOnAWideWindowCoversTheWorldBesideTheCanvas) {
    Engine::UiSystem& ui = world.Get<Engine::UiSystem>();
    ui.SetScreenSize({1280.0f, 720.0f});
    Profile::SetLevel(25);
    Arrive();
    // An arrival may open some of these panels by itself, and one left open would spoil the check
    // that nothing covers the points yet.
    for (Engine::GameObject* panel :
         {hud->panelDaily.Get(), hud->panelOffline.Get(), hud->panelLuckyWheel.Get()})
        GlobalUI::HidePanel(panel);
    Wait(0.5);
    // The points lie 20 pixels inside the left and right edges of the 1280 wide window, two at
    // half height and one near a corner, all outside the canvas.
    const glm::vec2 beside[] = {{20.0f, 360.0f}, {1260.0f, 360.0f}, {1260.0f, 20.0f}};
    for (const glm::vec2 p : beside)
        ASSERT_FALSE(ui.IsOverUi(p)) << "nothing there before a panel opens";
    for (Engine::GameObject* panel :
         {hud->panelOffline.Get(), hud->panelCollection.Get(), hud->panelDaily.Get(),
          hud->panelBonusDaily.Get(), hud->panelLuckyWheel.Get(), hud->panelRewardLucky.Get(),
          hud->panelDailyMission.Get()}) {
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE(panel->name());
        GlobalUI::ShowPanel(panel);
        Wait(0.5);
        for (const glm::vec2 p : beside)
            EXPECT_TRUE(ui.IsOverUi(p)) << "at " << p.x << ", " << p.y;
        // Each panel is closed and given time to pop out before the next opens, so that it cannot
        // catch the press on the next one's behalf.
        GlobalUI::HidePanel(panel);
        Wait(0.5);
    }
}

}  // namespace
}  // namespace Kestrune
