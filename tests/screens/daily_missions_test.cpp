// The daily-mission panel: a fresh day's hand-out by pool size, progress past the target, claims
// with and without the video, the tutorial's coin and star, the big reward at 30 stars (paid once),
// an empty slot between two missions, adding from a pool that runs dry, the day change that
// refills the pool, and the countdown to the next day.
#include "screens/daily_missions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "hud_fixture.h"

namespace Kestrune {
namespace {

using Testing::HudFixture;

// Drives the daily-mission panel through its own methods over six fixed missions. Profile holds
// the state behind it: the missions in progress with their slots, the kinds claimed today, the
// pool of kinds still to hand out, and the stars. A test arranges these, opens the panel, acts on
// a slot or reward, and compares the widgets with Profile. Opening is what brings the slots up to
// date, so a test that changes Profile directly closes the panel and opens it again before reading
// them.
MissionInfo Mission(TypeMission kind, const char* title1, int target, const char* title2, TypeReward reward,
                    int amount, int stars = 1) {
    return {static_cast<int>(kind), title1, title2, target, reward, amount, stars};
}

struct DailyMissionsTest : HudFixture {
    DailyMissionController* panel = nullptr;

    DailyMissionsTest() {
        // Six kinds let a fresh day hand out three and leave three in the pool. KillSpiders alone
        // carries two stars, which the gem test uses.
        config.DataConfig.listDailyMission = {
            Mission(TypeMission::WinBattles, "Win", 5, "battles", TypeReward::Money, 100),
            Mission(TypeMission::CollectCards, "Collect", 20, "cards", TypeReward::Money, 250),
            Mission(TypeMission::UsePlusCard, "Use", 5, "plus cards", TypeReward::Gem, 10),
            Mission(TypeMission::UseEvolveCards, "Use", 5, "evolve cards", TypeReward::Money, 250),
            Mission(TypeMission::KillSpiders, "Defeat", 10, "spiders", TypeReward::Gem, 15, 2),
            Mission(TypeMission::LoseBattles, "Lose", 1, "battle", TypeReward::Money, 100),
        };
        Profile::SetLevel(8);
        Profile::SetIsTutorialDailyMission(true);  // the tutorial has its own test
    }
    // The HUD arrives and the player opens the mission panel.
    void Open() {
        // The HUD is built on the first call and reused afterwards, so a slot reference taken
        // earlier in a test still holds after closing and reopening. The daily and offline panels
        // are put away once, on arrival.
        if (hud == nullptr) {
            Arrive();
            for (Engine::GameObject* p : {hud->panelDaily.Get(), hud->panelOffline.Get()})
                p->SetActive(false);
        }
        hud->OpenDailyMissionPanel();
        Wait(0.5);
        // The panel is fetched after opening. The assertion leaves this helper only, not the test
        // that called it.
        panel = DailyMissionController::Instance();
        ASSERT_NE(panel, nullptr);
    }
    void Close() {
        panel->ClosePanelDailyMission();
        Wait(0.5);
    }
    DailyMission& Slot(int i) const { return *panel->Slot(i); }
    // The pool stores kinds as plain numbers, so missions in progress are turned into numbers too
    // before the two are compared.
    static std::vector<int> Kinds(const std::vector<CurrentMissionInfo>& doing) {
        std::vector<int> kinds;
        for (const CurrentMissionInfo& m : doing)
            kinds.push_back(static_cast<int>(m.typeMission));
        return kinds;
    }
    static bool Pressable(const Engine::Ref<Engine::Button>& b) {
        return b && b->gameObject().activeInHierarchy() && b->interactable;
    }
    // One mission in progress in slot 0 and no other, the pool otherwise full.
    void OneMission(TypeMission kind, int progress) {
        // A mission in progress keeps opening the panel from handing out a fresh set. Its kind is
        // left out of the pool, so that no kind is in both places.
        Profile::AddDailyMissionDoing(0, kind, progress);
        std::vector<int> pool;
        for (int k = 0; k < kTypeMissionCount; ++k)
            if (k != static_cast<int>(kind)) pool.push_back(k);
        Profile::SetListIndexDailyMission(pool);
    }
};

TEST_F(DailyMissionsTest, AFreshDayHandsOutMissionsByThePoolsSize) {
    const struct {
        std::vector<int> pool;
        // Half the pool is handed out, rounded up: 6 and 5 kinds give three missions, 4 and 3 give
        // two, 2 and 1 give one.
        int missions;
    } cases[] = {{{0, 1, 2, 3, 4, 5}, 3}, {{0, 1, 2, 3, 4}, 3}, {{5, 1, 2, 3}, 2},
                 {{4, 2, 0}, 2},          {{3, 1}, 1},          {{2}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pool.size() << " kinds in the pool");
        // Clearing the missions makes the day count as fresh again, so that the next opening hands
        // out from the new pool.
        Profile::ClearListMission();
        Profile::SetListIndexDailyMission(c.pool);
        Open();
        const std::vector<CurrentMissionInfo> doing = Profile::TakeListMissionDoing();
        ASSERT_EQ(static_cast<int>(doing.size()), c.missions);
        std::set<int> seen(c.pool.begin(), c.pool.end());
        std::vector<int> all = Kinds(doing);
        const std::vector<int>& left = Profile::ListIndexDailyMission();
        all.insert(all.end(), left.begin(), left.end());
        // The handed-out kinds and the remaining pool together must equal the starting pool. For
        // five kinds that is three plus two. The set finds a lost kind, and the size check after
        // it finds a doubled one.
        EXPECT_EQ(std::set<int>(all.begin(), all.end()), seen) << "every kind in one place, none lost";
        EXPECT_EQ(all.size(), c.pool.size()) << "no kind both handed out and left in the pool";
        for (int i = 0; i < 3; ++i) {
            const bool handed = i < c.missions;
            EXPECT_EQ(Slot(i).missionStatus, handed ? MissionStatus::Doing : MissionStatus::Empty)
                << "slot " << i;
            if (handed) {
                // Slots are filled from 0 upwards without gaps, and the unused ones stay empty.
                EXPECT_EQ(doing[static_cast<size_t>(i)].idSlot, i);
                EXPECT_EQ(doing[static_cast<size_t>(i)].currentProgress, 0);
            }
        }
        Close();
    }
}

TEST_F(DailyMissionsTest, ASlotShowsTitleCountBarAndRewardAndFinishesPastItsTarget) {
    OneMission(TypeMission::WinBattles, 4);
    Open();
    DailyMission& slot = Slot(0);
    EXPECT_EQ(slot.missionStatus, MissionStatus::Doing);
    EXPECT_EQ(TextOf(slot.txtTitleMission), "Win 5 battles");
    EXPECT_EQ(TextOf(slot.txtProgressCurrentMission), "4/5");
    EXPECT_EQ(TextOf(slot.txtMoneyDoing), "100");
    EXPECT_FLOAT_EQ(slot.progressCurrentMission->maxValue, 5.0f);
    EXPECT_FLOAT_EQ(slot.progressCurrentMission->value(), 4.0f);
    EXPECT_TRUE(Active(slot.imgMoneyDoing));
    EXPECT_FALSE(Active(slot.imgGemDoing));
    // The two buttons exclude each other: an unfinished mission offers to finish by video, and a
    // finished one offers its reward.
    EXPECT_TRUE(Active(slot.btnFinishMission));
    EXPECT_FALSE(Active(slot.btnSuccessMission));
    EXPECT_FALSE(Active(hud->imgRedDotDailyMission));
    Close();

    // Progress is added to the stored 4, giving 7. The slot shows it after the panel has been
    // reopened.
    Profile::AddDailyMissionProgress(TypeMission::WinBattles, 3);  // three more wins: 7 of 5
    Open();
    EXPECT_EQ(slot.missionStatus, MissionStatus::Finished);
    EXPECT_EQ(TextOf(slot.txtProgressCurrentMission), "7/5") << "progress is not capped";
    EXPECT_TRUE(Active(slot.btnSuccessMission));
    EXPECT_FALSE(Active(slot.btnFinishMission));
    EXPECT_EQ(TextOf(slot.txtMoneySuccess), "100");
    // The HUD's red dot is brought up to date by this call, which looks for a finished mission.
    hud->CheckAnyMissionFinished();
    EXPECT_TRUE(Active(hud->imgRedDotDailyMission));
}

TEST_F(DailyMissionsTest, AClaimPaysOnceWithOneStarAndThreeTimesOnlyForAWatchedVideo) {
    StartAds();
    const struct {
        const char* how;
        bool video;
        Platform::AdShowScript script;
        // The mission is worth 100 coins: claimed plainly it pays 100, after a watched video 300,
        // and after an unfinished or failed video nothing.
        int coins;
    } cases[] = {{"plain", false, Platform::AdShowScript::Watch, 100},
                 {"watched", true, Platform::AdShowScript::Watch, 300},
                 {"closed early", true, Platform::AdShowScript::CloseEarly, 0},
                 {"failed", true, Platform::AdShowScript::FailDisplay, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Claims from the previous pass would otherwise stay in the finished list and upset the
        // comparison below.
        Profile::ClearListMission();
        Profile::SetCoinAmount(0);
        Profile::SetStarAmount(0);
        OneMission(TypeMission::LoseBattles, 1);
        Open();
        ASSERT_EQ(Slot(0).missionStatus, MissionStatus::Finished);
        Slot(0).OpenDailyMissionReward();
        Wait(0.4);
        ASSERT_TRUE(GlobalUI::PanelShown(panel->panelDailyMissionReward.Get()));
        EXPECT_EQ(TextOf(panel->txtMoneyDailyMissionReward), "100");
        EXPECT_TRUE(Active(panel->imgMoneyDailyMissionReward));
        EXPECT_FALSE(Active(panel->imgGemDailyMissionReward));
        if (c.video) {
            mediation.ScriptNextShow(c.script);
            panel->ClaimAd();
            // A video that failed to display never started, so there is none to end.
            if (c.script != Platform::AdShowScript::FailDisplay) {
                ASSERT_TRUE(mediation.EndVideo());
            }
        } else {
            panel->Claim();
            panel->Claim();  // a second press while the claim pops out
        }
        Wait(0.4);
        const bool paid = c.coins > 0;
        EXPECT_EQ(Profile::CoinAmount(), c.coins);
        EXPECT_EQ(Profile::StarAmount(), paid ? 1 : 0);
        EXPECT_EQ(GlobalUI::PanelShown(panel->panelDailyMissionReward.Get()), !paid)
            << "unpaid, the offer stays";
        EXPECT_EQ(Slot(0).missionStatus, paid ? MissionStatus::Empty : MissionStatus::Finished);
        // A paid claim moves the mission from the list in progress to the finished one. An unpaid
        // one leaves it where it was, ready to be claimed again.
        EXPECT_EQ(Profile::TakeListMissionDoing().empty(), paid);
        EXPECT_EQ(Profile::TakeListMissionFinish(),
                  paid ? std::vector<TypeMission>{TypeMission::LoseBattles} : std::vector<TypeMission>{});
        if (paid) {
            EXPECT_FALSE(Active(hud->imgRedDotDailyMission)) << "nothing is left to claim";
        }
        Close();
    }
}

TEST_F(DailyMissionsTest, AGemMissionPaysGemsAndOneStarWhateverItsStarAmountSays) {
    // Progress of 12 against a target of 10 makes the mission claimable at once.
    OneMission(TypeMission::KillSpiders, 12);
    Open();
    EXPECT_EQ(TextOf(Slot(0).txtStarSuccess), "2");
    EXPECT_TRUE(Active(Slot(0).imgGemSuccess));
    Slot(0).OpenDailyMissionReward();
    EXPECT_TRUE(Active(panel->imgGemDailyMissionReward));
    EXPECT_EQ(TextOf(panel->txtGemDailyMissionReward), "15");
    panel->Claim();
    // There is no wait after the claim, so the gems must be paid on the press itself, not when the
    // panel has closed.
    EXPECT_EQ(Profile::GemAmount(), 15);
    EXPECT_EQ(Profile::CoinAmount(), 0);
    EXPECT_EQ(Profile::StarAmount(), 1);
}

TEST_F(DailyMissionsTest, TheVideoFinishesAMissionAtOnceOnlyWhenWatched) {
    StartAds();
    OneMission(TypeMission::CollectCards, 3);
    Open();
    mediation.ScriptNextShow(Platform::AdShowScript::CloseEarly);
    Slot(0).FinishMission();
    ASSERT_TRUE(mediation.EndVideo());
    EXPECT_EQ(Slot(0).missionStatus, MissionStatus::Doing);
    EXPECT_EQ(Profile::TakeListMissionDoing()[0].currentProgress, 3);
    // No script is set this time, so the show counts as watched. Progress then jumps from 3 to the
    // target of 20, and the red dot follows without a separate check.
    Slot(0).FinishMission();
    ASSERT_TRUE(mediation.EndVideo());
    EXPECT_EQ(Slot(0).missionStatus, MissionStatus::Finished);
    EXPECT_EQ(Profile::TakeListMissionDoing()[0].currentProgress, 20);
    EXPECT_TRUE(Active(hud->imgRedDotDailyMission));
}

TEST_F(DailyMissionsTest, TheTutorialShowsUntilDoneAndPaysOneCoinAndOneStarOnce) {
    // The fixture marks the tutorial as done, so this has to be undone before the HUD arrives.
    Profile::SetIsTutorialDailyMission(false);
    Profile::SetCoinAmount(10);
    Open();  // by the side button, not the callout's
    ASSERT_TRUE(Active(panel->panelTutorialDailyMission));
    ASSERT_TRUE(Active(hud->panelTutorialDailyMission)) << "the HUD's callout";
    // The tutorial takes two calls. The first removes the HUD's callout, and the second closes the
    // panel's own tutorial and records it as done. Together they pay one coin, 10 to 11, and one
    // star.
    panel->TutorialDailyMission();
    EXPECT_FALSE(Active(hud->panelTutorialDailyMission));
    panel->TutorialDailyMission();
    EXPECT_FALSE(Active(panel->panelTutorialDailyMission));
    EXPECT_TRUE(Profile::IsTutorialDailyMission());
    EXPECT_EQ(Profile::CoinAmount(), 11);
    EXPECT_EQ(Profile::StarAmount(), 1);
    EXPECT_EQ(TextOf(panel->txtCurrentProgressBigReward), "1/30");
    Close();
    Open();
    EXPECT_FALSE(Active(panel->panelTutorialDailyMission));
}

TEST_F(DailyMissionsTest, The30thStarOpensTheBigRewardWhichIsPaidOnceAndMovesPastTheBar) {
    const struct {
        bool ownedBefore;
        int levelBefore, levelAfter;
    } cases[] = {{false, 1, 1}, {true, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SpiderMiles owned before: " << c.ownedBefore);
        Profile::ClearListMission();
        // The card is put back to the case's own state, because the previous pass unlocked it.
        Profile::SaveDataCard(CardType::SpiderMiles, c.ownedBefore, c.levelBefore);
        // One star short of 30, so the single star of the next claim reaches the big reward.
        Profile::SetStarAmount(29);
        OneMission(TypeMission::LoseBattles, 1);
        Open();
        EXPECT_FALSE(GlobalUI::PanelShown(panel->panelDailyMissionBigReward.Get()));
        Slot(0).OpenDailyMissionReward();
        panel->Claim();
        EXPECT_EQ(Profile::StarAmount(), 30);
        EXPECT_EQ(TextOf(panel->txtCurrentProgressBigReward), "30/30");
        ASSERT_TRUE(GlobalUI::PanelShown(panel->panelDailyMissionBigReward.Get()));
        Close();
        Open();
        EXPECT_TRUE(GlobalUI::PanelShown(panel->panelDailyMissionBigReward.Get())) << "it waits at 30";
        panel->ClaimBigReward();
        panel->ClaimBigReward();  // a second press while it pops out
        bool unlocked = false;
        int level = 0;
        Profile::TakeDataCharacter(CardType::SpiderMiles, unlocked, level);
        EXPECT_TRUE(unlocked);
        EXPECT_EQ(level, c.levelAfter) << "a card already levelled keeps its level";
        // Claiming takes the count from 30 to 31. The offer waits at exactly 30, so moving past it
        // keeps the reward from opening again, and the second press adds nothing.
        EXPECT_EQ(Profile::StarAmount(), 31);
        for (const auto& element : panel->starProgressElements)
            EXPECT_FALSE(Active(element));
        EXPECT_TRUE(Active(panel->bigRewardTaken));
        Wait(0.5);
        Close();
        Open();
        EXPECT_FALSE(GlobalUI::PanelShown(panel->panelDailyMissionBigReward.Get())) << "never offered again";
        Close();
    }
}

TEST_F(DailyMissionsTest, AnEmptySlotBetweenTwoMissionsTakesTheNextAdd) {
    Profile::AddDailyMissionDoing(0, TypeMission::WinBattles, 0);
    Profile::AddDailyMissionDoing(2, TypeMission::KillSpiders, 0);
    // With a single kind in the pool, the draw has just one possible result: 3, the evolve-card
    // mission.
    Profile::SetListIndexDailyMission({3});
    Open();
    EXPECT_EQ(Slot(0).missionStatus, MissionStatus::Doing);
    EXPECT_EQ(Slot(1).missionStatus, MissionStatus::Empty);
    EXPECT_EQ(Slot(2).missionStatus, MissionStatus::Doing);
    EXPECT_TRUE(Pressable(Slot(1).btnAdMission));
    EXPECT_FALSE(Active(Slot(1).objectDoingMission));
    Slot(1).AddMission();
    EXPECT_EQ(Slot(1).missionStatus, MissionStatus::Doing);
    EXPECT_EQ(TextOf(Slot(1).txtTitleMission), "Use 5 evolve cards");
    // The new mission is appended to the end of the list although it sits in the middle slot. Its
    // slot number, not its list position, ties it to the panel.
    EXPECT_EQ(Profile::TakeListMissionDoing().back(),
              (CurrentMissionInfo{1, TypeMission::UseEvolveCards, 0}));
    EXPECT_TRUE(Profile::ListIndexDailyMission().empty());
}

TEST_F(DailyMissionsTest, AnAddThatEmptiesThePoolTurnsOffEveryOtherAddControl) {
    Profile::AddDailyMissionFinished(TypeMission::WinBattles);  // claimed today: no fresh hand-out
    Profile::SetListIndexDailyMission({4});
    Open();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Pressable(Slot(i).btnAdMission)) << "slot " << i;
    Slot(1).AddMission();
    // Slot 1 took the last kind, so the two slots that are still empty lose their add button and
    // explain why in its text.
    for (int i : {0, 2}) {
        EXPECT_FALSE(Pressable(Slot(i).btnAdMission)) << "slot " << i;
        EXPECT_EQ(Slot(i).btnAdMission->gameObject().GetComponentInChildren<Engine::Text>()->text,
                  "No new missions until tomorrow")
            << "not by its grey alone";
    }
    Slot(2).AddMission();  // pressed anyway (from code): nothing to draw
    EXPECT_EQ(Slot(2).missionStatus, MissionStatus::Empty);
    // The pool's last kind is in progress exactly once, and the extra press added no second
    // mission.
    EXPECT_EQ(Kinds(Profile::TakeListMissionDoing()), std::vector<int>{4});
}

TEST_F(DailyMissionsTest, AllClaimedTheSameDayLeavesEmptySlotsThatAddTheRestOfThePool) {
    Open();
    ASSERT_EQ(Profile::TakeListMissionDoing().size(), 3u);
    // The list is returned by reference, so this edits the stored missions themselves. 99 is above
    // all the targets, the highest being 20, and reopening then shows the slots as finished.
    for (CurrentMissionInfo& mission : Profile::TakeListMissionDoing())
        mission.currentProgress = 99;  // played out
    Close();
    Open();
    for (int i = 0; i < 3; ++i) {
        Slot(i).OpenDailyMissionReward();
        panel->Claim();
        // The reward panel needs time to close before the next slot opens it again.
        Wait(0.4);
    }
    EXPECT_EQ(Profile::StarAmount(), 3);
    Close();
    Open();
    // No fresh set is handed out although nothing is in progress, because missions were already
    // claimed today. The slots stay empty and offer to add from the pool.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot(i).missionStatus, MissionStatus::Empty);
        EXPECT_TRUE(Pressable(Slot(i).btnAdMission));
    }
    // Claimed kinds do not return to the pool the same day: six less the three handed out leaves
    // three.
    EXPECT_EQ(Profile::ListIndexDailyMission().size(), 3u);
    Slot(2).AddMission();
    EXPECT_EQ(Profile::ListIndexDailyMission().size(), 2u);
    EXPECT_EQ(Profile::TakeListMissionDoing().size(), 1u);
}

TEST_F(DailyMissionsTest, ANewDayRefillsThePoolAndHandsOutThreeAgain) {
    Open();
    Close();
    // Two missions claimed, one left in progress, three kinds in the pool: then the day turns.
    Profile::TakeListMissionDoing().erase(Profile::TakeListMissionDoing().begin(),
                                          Profile::TakeListMissionDoing().begin() + 2);
    Profile::AddDailyMissionFinished(TypeMission::WinBattles);
    // With the pool emptied, the full list expected below can only come from the refill.
    Profile::SetListIndexDailyMission({});
    // The clock has to move before the HUD arrives, since it is the arrival that notices the new
    // day.
    NextDay();
    Arrive();  // the HUD of the next level, the next day
    // The mission still in progress is dropped along with the claimed ones, so its kind returns to
    // the pool as well.
    EXPECT_TRUE(Profile::TakeListMissionDoing().empty());
    EXPECT_TRUE(Profile::TakeListMissionFinish().empty());
    EXPECT_EQ(Profile::ListIndexDailyMission(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Arrival refills the pool, but the missions are drawn when the panel opens: three of the six
    // kinds, leaving three.
    Open();
    EXPECT_EQ(Profile::TakeListMissionDoing().size(), 3u);
    EXPECT_EQ(Profile::ListIndexDailyMission().size(), 3u);
}

TEST_F(DailyMissionsTest, TheCountdownRunsToTheNextMidnight) {
    Open();  // at 12:00 of the stored day
    EXPECT_EQ(TextOf(panel->txtResetTimeCountdown), "12 : 0 : 0");
    services.clock.Set(Platform::DateTime::FromCivil(2026, 3, 10, 16, 54, 51));
    // The text follows the clock while the panel stays open, after a short wait for its update.
    Wait(0.2);
    // From 16:54:51 to midnight is 7 hours, 5 minutes and 9 seconds, written without leading
    // zeros.
    EXPECT_EQ(TextOf(panel->txtResetTimeCountdown), "7 : 5 : 9");
    // A negative remainder is shown as zero, not as a negative time.
    EXPECT_EQ(MissionCountdownText(-5), "0 : 0 : 0");
}

}  // namespace
}  // namespace Kestrune
