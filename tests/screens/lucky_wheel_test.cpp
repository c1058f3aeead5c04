// The lucky wheel: draws and their prizes, the resting angles and the picture under the pointer,
// the ×3 video claim, the free spins running out into video spins, and two spins in a row.
#include "screens/lucky_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "hud_fixture.h"

namespace Kestrune {
namespace {

using Testing::HudFixture;

// Drives the wheel through the HUD that owns it, so a prize drawn by the wheel can be followed to
// the HUD's reward panel and on to the balances in the profile.
struct LuckyWheelTest : HudFixture {
    LuckyWheel* wheel = nullptr;

    void OpenWheel(int freeSpins) {
        // Level and free spins go into the profile before Arrive, because the HUD's arrival
        // routine runs there and the wheel panel comes up without a press.
        Profile::SetLevel(12);
        Profile::SetCheckTimeSpinWheel(freeSpins);
        Arrive();
        Wait(0.5);
        wheel = hud->luckyWheel.Get();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(Shown(hud->panelLuckyWheel)) << "level 12 opens it by itself";
    }
    // Spins with the draw r and waits for the wheel to rest.
    void Spin(int r) {
        random.Script({static_cast<double>(r)});
        wheel->TurnWheel();
        // 43 frames of 0.1 s, a little more than the 4 s a spin takes.
        Wait(4.3);
    }
    float RestingAngle() const {
        const float z = wheel->Circle->transform().localEulerAngles().z;
        float a = std::fmod(z, 360.0f);
        // Folds the angle into the range of _startAngle, zero or negative: 60 becomes -300 and 300
        // becomes -60. The half degree of slack keeps a rest at 0 with a small rounding error from
        // reading as nearly -360.
        if (a > 0.5f) a -= 360.0f;
        return a;
    }
    // The angle (degrees counter-clockwise from straight up) at which the prize of `sector`
    // stands from the wheel's middle, on the screen as drawn now.
    float PrizeDirection(int sector) const {
        // The prize objects are named by their whole-degree angle, so sector 0, at 300, is looked
        // up as "Prize300".
        const int angle = static_cast<int>(LuckyWheel::kSectorAngles[static_cast<size_t>(sector)]);
        const Engine::GameObject* prize = wheel->Circle->FindChild("Prize" + std::to_string(angle));
        const auto centre = [](const Engine::GameObject& o) {
            const Engine::UiLayout l = o.GetComponent<Engine::RectTransform>()->layout();
            return l.toCanvas.Apply(l.rect.center());
        };
        const glm::vec2 d = centre(*prize) - centre(*wheel->Circle);
        // With x negated and y as the second argument, straight up gives 0 and straight left gives
        // +90, hence counter-clockwise.
        return std::atan2(-d.x, d.y) * 180.0f / 3.14159265f;
    }
};

TEST_F(LuckyWheelTest, EachDrawRestsOnItsPrizeUnderThePointerAndPaysIt) {
    struct Case {
        int r;
        int sector;
        bool money;
        int amount;
    };
    // Draws 13 and 19 share sector 0, so different draws may land on one prize.
    const Case cases[] = {{1, 4, true, 50000}, {12, 1, false, 50}, {13, 0, true, 500},
                          {19, 0, true, 500},  {5, 2, false, 200}, {3, 3, true, 20000}};
    OpenWheel(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r);
        // Starting from zero lets the balance be compared with the prize itself; a second payment
        // would show as 1000 instead of 500.
        Profile::SetCoinAmount(0);
        Profile::SetGemAmount(0);
        Spin(c.r);
        EXPECT_FALSE(wheel->_isStarted);
        EXPECT_FLOAT_EQ(wheel->_startAngle, -LuckyWheel::kSectorAngles[static_cast<size_t>(c.sector)]);
        EXPECT_NEAR(RestingAngle(), wheel->_startAngle, 0.01f);
        EXPECT_NEAR(PrizeDirection(c.sector), 0.0f, 0.5f) << "the prize paid is the one under the pointer";
        ASSERT_TRUE(Shown(hud->panelRewardLucky));
        EXPECT_EQ(hud->isMoneySpinWheel, c.money);
        EXPECT_EQ(Active(hud->imgMoneyLucky), c.money);
        EXPECT_EQ(Active(hud->imgGemLucky), !c.money);
        hud->ClaimLucky();
        hud->ClaimLucky();  // a second press while the panel pops out
        EXPECT_EQ(c.money ? Profile::CoinAmount() : Profile::GemAmount(), c.amount);
        Wait(0.4);
    }
}

TEST_F(LuckyWheelTest, ASpinTurnsClockwiseMoreThanFiveTurnsOverFourSeconds) {
    OpenWheel(1);
    random.Script({13});
    wheel->TurnWheel();
    // Five full turns and then the sector's angle: -(5 * 360) - 300 = -2100, negative being
    // clockwise.
    EXPECT_FLOAT_EQ(wheel->_finalAngle, -2100.0f);
    Wait(2.0);
    EXPECT_TRUE(wheel->_isStarted);
    EXPECT_FALSE(wheel->TurnButton->interactable) << "one spin at a time";
    // The tolerance allows for one 0.1 s frame either way.
    EXPECT_NEAR(wheel->_currentLerpRotationTime, 2.0f, 0.11f);
    Wait(2.2);
    EXPECT_FALSE(wheel->_isStarted);
    // 4.2 s have passed by now, yet the timer stops at exactly 4.
    EXPECT_FLOAT_EQ(wheel->_currentLerpRotationTime, 4.0f);
}

TEST_F(LuckyWheelTest, TheVideoClaimPaysThreeTimes) {
    StartAds();
    OpenWheel(1);
    Spin(5);  // 200 gems
    hud->ClaimLuckyAd();
    ASSERT_TRUE(mediation.EndVideo());
    // Draw 5 is worth 200 gems, and 3 * 200 = 600.
    EXPECT_EQ(Profile::GemAmount(), 600);
    Wait(0.4);
    EXPECT_FALSE(Shown(hud->panelRewardLucky));
    EXPECT_EQ(AppEvents("level_12_claim_bonus_spin_wheel_reward"), 1);
}

TEST_F(LuckyWheelTest, TheLastFreeSpinLeavesTheVideoSpinWhichCountsBelowZero) {
    StartAds();
    OpenWheel(1);
    Spin(13);
    EXPECT_EQ(Profile::CheckTimeSpinWheel(), 0);
    EXPECT_FALSE(Active(wheel->TurnButton));
    EXPECT_TRUE(Active(wheel->btnTurnAd));
    EXPECT_FALSE(Active(hud->imgRedDotLucky));
    EXPECT_TRUE(hud->txtCountdownTimeLucky->gameObject().parent()->activeSelf());
    hud->ClaimLucky();
    Wait(0.4);
    random.Script({1});
    wheel->TurnWheelAd();
    ASSERT_TRUE(mediation.EndVideo());
    EXPECT_TRUE(wheel->_isStarted);
    // A video spin is counted down like a free one, taking the count from 0 to -1.
    EXPECT_EQ(Profile::CheckTimeSpinWheel(), -1);
    EXPECT_EQ(AppEvents("level_12_click_button_spin_ad"), 1);
    Wait(4.3);
    EXPECT_EQ(hud->amountLuckey, 50000);
}

TEST_F(LuckyWheelTest, TheSecondSpinStartsWhereTheFirstRested) {
    OpenWheel(2);
    Spin(13);
    EXPECT_FLOAT_EQ(wheel->_startAngle, -300.0f);
    hud->ClaimLucky();
    Wait(0.4);
    random.Script({1});
    wheel->TurnWheel();
    runner.Step(1);
    // One frame into the turn the wheel has barely moved from -300; a restart from 0 would miss by
    // far more than the one degree allowed.
    EXPECT_NEAR(RestingAngle(), -300.0f, 1.0f) << "no jump at the start of the second spin";
    Wait(4.3);
    EXPECT_FLOAT_EQ(wheel->_startAngle, -60.0f);
    EXPECT_NEAR(RestingAngle(), -60.0f, 0.01f);
    EXPECT_EQ(hud->amountLuckey, 50000);
}

}  // namespace
}  // namespace Kestrune
