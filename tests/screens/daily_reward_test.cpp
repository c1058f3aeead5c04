// The daily reward: day 1's single and doubled claims, a card day, the doubling panel's close,
// and the calendar's content file (a cell whose typeReward disagrees with its day is refused).
#include "screens/daily_reward.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/utility.h"
#include "hud_fixture.h"

namespace Kestrune {
namespace {

using Testing::HudFixture;

// Plays the daily reward through the HUD's own handlers: a test puts the profile on a day, lets
// the home screen arrive, waits for panels to pop in or out, then presses by calling hud methods.
// Open is the shared route to a known cell; tests about an unknown cell or the end of the counters
// set the profile up themselves. Results are read from the profile as well as the panels, since a
// claim pays before its panel has gone. The DailyRewardCells tests need no HUD and check the
// calendar's JSON alone.
struct DailyRewardTest : HudFixture {
    // Level 3 on the calendar's day `day` (1-based), its cell known.
    DailyReward& Open(int day) {
        Profile::SetLevel(3);
        Profile::CreateTimeFirstLogin();
        // The stored indices count from 0, so Open(3) stores 2 in both. Equal values mean today's
        // cell still waits; a claim moves the first one past the second, and the panel then stays
        // closed.
        Profile::SetIndexDailyReward(day - 1);
        Profile::SetMaxIndexDailyReward(day - 1);
        Arrive();
        // Today's cell is set about 0.5 s after the arrival, so a shorter wait would leave
        // currentDailyReward empty.
        Wait(0.6);
        EXPECT_TRUE(Shown(hud->panelDaily));
        EXPECT_TRUE(hud->currentDailyReward);
        return *hud->currentDailyReward;
    }
};

TEST_F(DailyRewardTest, Day1PaysOnceOrTwiceWithTheVideo) {
    StartAds();
    // Both passes share one fixture. The claim leaves the index at 1, so Open has to set it back
    // to 0 and the coins must be cleared for the second pass to start alike.
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "single");
        Profile::SetCoinAmount(0);
        DailyReward& cell = Open(1);
        EXPECT_EQ(cell.id, 0);
        EXPECT_EQ(cell.amountIncome, 500.0f);
        hud->ClaimDaily();
        Wait(0.4);
        ASSERT_TRUE(Shown(hud->panelBonusDaily));
        EXPECT_TRUE(Active(hud->imgBonusMoney));
        EXPECT_FALSE(Active(hud->imgBonusGem));
        EXPECT_EQ(TextOf(hud->txtMoneyBonus), "500");
        EXPECT_EQ(hud->btnClaimBonusAd->gameObject().GetComponentInChildren<Engine::Text>()->text,
                  "Watch a video: " + Utility::Convert(1000));
        if (video) {
            hud->ClaimBonusAd();
            ASSERT_TRUE(mediation.EndVideo());
        } else {
            hud->ClaimBonus();
        }
        EXPECT_EQ(Profile::CoinAmount(), video ? 1000 : 500);
        EXPECT_EQ(Profile::IndexDailyReward(), 1);
        EXPECT_FALSE(hud->btnClaimDaily->interactable);
        Wait(0.4);
        EXPECT_FALSE(Shown(hud->panelDaily));
        EXPECT_FALSE(Shown(hud->panelBonusDaily));
    }
    // Two claims but one event: the single claim does not log it. The 3 in the name is the level
    // set by Open.
    EXPECT_EQ(AppEvents("level_3_claim_bonus_daily_reward"), 1);
}

TEST_F(DailyRewardTest, AVideoNotWatchedKeepsTheOffer) {
    StartAds();
    Open(1);
    hud->ClaimDaily();
    Wait(0.4);
    // The script applies to the next show, so it must be set before the press that starts the
    // video.
    mediation.ScriptNextShow(Platform::AdShowScript::CloseEarly);
    hud->ClaimBonusAd();
    ASSERT_TRUE(mediation.EndVideo());
    // Closing early pays neither 1000 nor the single 500, and the panel stays up so the player can
    // still choose.
    EXPECT_EQ(Profile::CoinAmount(), 0);
    EXPECT_TRUE(Shown(hud->panelBonusDaily));
}

TEST_F(DailyRewardTest, ACardDayUnlocksTheCardWithoutADoublingOffer) {
    DailyReward& cell = Open(2);
    EXPECT_EQ(cell.typeReward, DailyReward::TypeReward::Card);
    const CardType card = cell.cardRewardType;
    // The card is stored locked but at level 3, so a claim that wrote a fresh entry instead of
    // only unlocking would be caught.
    Profile::SaveDataCard(card, false, 3);
    hud->ClaimDaily();
    Wait(0.4);
    EXPECT_FALSE(Shown(hud->panelBonusDaily));
    EXPECT_FALSE(Shown(hud->panelDaily));
    bool unlocked = false;
    int level = 0;
    Profile::TakeDataCharacter(card, unlocked, level);
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(level, 3) << "the card keeps its level";
    EXPECT_EQ(Profile::IndexDailyReward(), 2);
}

TEST_F(DailyRewardTest, ClosingTheDoublingPanelPaysTheSingleRewardOnce) {
    Open(3);  // gems
    hud->ClaimDaily();
    Wait(0.4);
    EXPECT_TRUE(Active(hud->imgBonusGem));
    hud->CloseBonusPanel();
    hud->CloseBonusPanel();  // a second press while it pops out
    // Closing counts as taking the single reward. A second payment would give 100 gems and an
    // index of 4.
    EXPECT_EQ(Profile::GemAmount(), 50);
    EXPECT_EQ(Profile::IndexDailyReward(), 3);
}

// The day counters stop at the largest value: wrapped to the most negative, the finished calendar
// would count as not yet begun and open again.
TEST_F(DailyRewardTest, AtTheLargestDayANewDayKeepsTheFinishedCalendarClosed) {
    Profile::SetLevel(3);
    Profile::CreateTimeFirstLogin();
    Profile::SetIndexDailyReward(INT32_MAX);
    Profile::SetMaxIndexDailyReward(INT32_MAX);
    Arrive();
    NextDay();
    Arrive();
    Wait(0.6);
    EXPECT_EQ(Profile::IndexDailyReward(), INT32_MAX);
    EXPECT_EQ(Profile::MaxIndexDailyReward(), INT32_MAX);
    EXPECT_FALSE(Shown(hud->panelDaily));
}

TEST_F(DailyRewardTest, AClaimBeforeTodaysCellIsKnownDoesNothing) {
    Profile::SetLevel(3);
    Arrive();
    hud->ClaimDaily();  // within the first 0.5 s
    // After 0.4 s an accepted claim would already show the bonus panel, as on day 1, so its
    // absence here means the press was ignored.
    Wait(0.4);
    EXPECT_FALSE(Shown(hud->panelBonusDaily));
    EXPECT_EQ(Profile::IndexDailyReward(), 0);
}

TEST(DailyRewardCells, TheGameCalendarReadsAndAgreesWithItsDays) {
    const DailyRewardCells cells = LoadDailyRewardCells();
    ASSERT_TRUE(cells.errors.empty()) << cells.errors.front();
    // This has to stop the test on failure, because the loop below indexes seven cells.
    ASSERT_EQ(cells.cells.size(), 7u);
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(cells.cells[static_cast<size_t>(id)].typeReward,
                  static_cast<int>(DailyReward::DayReward(id)));
}

TEST(DailyRewardCells, FaultsNameTheFileAndThePlace) {
    const std::string cell = R"({"day": 1, "typeReward": "Money", "amountIncome": 500, "picture": "Coin"})";
    std::string seven = R"({"cells": [)";
    for (int day = 1; day <= 7; ++day) {
        std::string c = cell;
        // The first "1" in the template is the day number, so only that digit changes. All seven
        // cells stay Money, which first disagrees with the calendar on day 2, at index 1.
        c.replace(c.find("1"), 1, std::to_string(day));
        seven += (day > 1 ? "," : "") + c;
    }
    seven += "]}";
    const DailyRewardCells parsed = ParseDailyRewardCells("daily_rewards.json", seven);
    ASSERT_FALSE(parsed.errors.empty());
    EXPECT_TRUE(parsed.cells.empty()) << "refused as a whole";
    EXPECT_NE(parsed.errors.front().find("daily_rewards.json: /cells/1/typeReward"), std::string::npos)
        << parsed.errors.front();
    EXPECT_NE(parsed.errors.front().find("\"Card\""), std::string::npos) << parsed.errors.front();

    const DailyRewardCells short_ = ParseDailyRewardCells("d.json", R"({"cells": []})");
    ASSERT_FALSE(short_.errors.empty());
    EXPECT_NE(short_.errors.front().find("d.json: /cells"), std::string::npos) << short_.errors.front();
}

}  // namespace
}  // namespace Kestrune
