// The result screens: the new-character table, the multiplier zones, the payout with a watched
// video and the level bonus, the chest hand-over at three keys, the loss that pays and repeats the
// level, the levels past the last character, and result controls that pay once.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "model/type_mission.h"
#include "screen_fixture.h"
#include "screens/lose_ui.h"
#include "screens/panel_open_box.h"
#include "screens/win_ui.h"

namespace Kestrune {
namespace {

using Testing::ScreenFixture;

TEST(WinUI, TheNewCharacterTableStepsThroughTheLevels) {
    struct Case {
        int level;  // the next level's number (the won level + 1)
        NewCharStep step;
    };
    const Case cases[] = {
        {1, {}},           {2, {0, 1, 1}},      {20, {18, 1, 1}},   {21, {19, 1, 2}},    {22, {19, 2, 2}},
        {37, {27, 1, 3}},  {66, {33, 6, 6}},    {67, {34, 1, 5}},   {71, {34, 5, 5}},    {72, {35, 1, 6}},
        {97, {38, 1, 28}}, {124, {38, 28, 28}}, {125, {39, 1, 22}}, {146, {39, 22, 22}}, {147, {}},
        {500, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(NewCharStepFor(c.level), c.step) << "level " << c.level;
}

TEST(WinUI, TheArrowPicksTheMultiplierOfItsZone) {
    const std::pair<float, int> cases[] = {{0.0f, 3},   {59.9f, 3},   {-59.9f, 3}, {60.0f, 2},   {-60.0f, 2},
                                           {149.9f, 2}, {-149.9f, 2}, {150.0f, 1}, {-150.0f, 1}, {200.0f, 1}};
    for (const auto& [x, times] : cases)
        EXPECT_EQ(MultiplierAt(x), times) << "x " << x;
}

// The win screen over a level won with `earned` coins; `keys` held before and `found` in the level.
struct WinFixture : ScreenFixture {
    explicit WinFixture(int nextLevel, int earned, int keys = 0, int found = 0)
        : ScreenFixture([=] {
              Profile::SetLevel(nextLevel);
              Profile::SetCountKeyCollected(keys);
          }) {
        Gameplay::Instance()->CoinsEarned = earned;
        runner().countKeyCollectOnPlay = found;
        SceneManager::OpenScene(SceneID::WinUI);
        run.Step(3);
    }
    WinUI& win() const { return *dynamic_cast<WinUI*>(SceneManager::GetLoadedScene(SceneID::WinUI)); }
    std::string Text(const Engine::Ref<Engine::Text>& t) const { return t.Get() ? t->text : "(none)"; }
};

// The arrow sweeps from end to end; every frame the offer shows the coins times the zone under it.
TEST(WinUI, TheArrowSweepsAndTheOfferShowsTheMultipliedCoins) {
    WinFixture f(3, 500);
    EXPECT_EQ(f.Text(f.win().txtMoneyCollect), "500");
    const Engine::Transform& arrow = f.win().arrowXMoney->transform();
    float least = 0.0f, most = 0.0f;
    std::set<int> seen;
    for (int i = 0; i < 90; ++i) {  // 3 s: to the left end, across, and back
        // The screen reads the arrow in its frame step, before the frame's tweens move it.
        const float x = arrow.localPosition().x;
        f.run.Step(1);
        least = std::min(least, x);
        most = std::max(most, x);
        const int times = MultiplierAt(x);
        seen.insert(times);
        EXPECT_EQ(f.win().multiply, times) << "x " << x;
        EXPECT_EQ(f.Text(f.win().txtMoneyAds), times == 3 ? "1.5K" : times == 2 ? "1K" : "500") << "x " << x;
    }
    EXPECT_NEAR(least, -200.0f, 1.0f);
    EXPECT_NEAR(most, 200.0f, 1.0f);
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

// x3 with 500 earned: the arrow is in the middle zone when the offer is pressed and the video
// plays for a second (the arrow would have swept on to x1 by then); 1500 are paid at its end,
// then the bonus of level 2 (400) alone, never multiplied; the progress shows level 3's 1 of 1.
TEST(WinUI, AWatchedVideoPaysTheMultiplierShownAtThePressAndTheBonusFollows) {
    WinFixture f(3, 500);
    const Engine::Transform& arrow = f.win().arrowXMoney->transform();
    f.Wait(1.0);  // past the left end, on its way across
    for (int i = 0; i < 60 && std::abs(arrow.localPosition().x) >= 30.0f; ++i)
        f.run.Step(1);
    ASSERT_LT(std::abs(arrow.localPosition().x), 30.0f);
    ASSERT_TRUE(f.Press(kWatchAdButtonName));
    f.Wait(1.0);
    EXPECT_EQ(MultiplierAt(arrow.localPosition().x), 3) << "the arrow stopped at the press";
    EXPECT_EQ(Profile::CoinAmount(), 0) << "nothing before the video's end";
    ASSERT_TRUE(f.mediation.EndVideo());
    f.run.Step(1);
    EXPECT_TRUE(f.win().adsCliked);
    EXPECT_EQ(f.win().multiply, 3);
    EXPECT_EQ(Profile::CoinAmount(), 1500 + 400);
    EXPECT_FALSE(f.win().panelWin->activeSelf());
    EXPECT_TRUE(f.win().panelNewCard->activeSelf());
    EXPECT_EQ(f.Text(f.win().percentNewChar), "100%");
    EXPECT_EQ(f.Text(f.win().txtBonus), "+400");
}

// A video closed before its end pays nothing; the offer stays and "No thanks" pays the plain coins.
TEST(WinUI, AVideoNotWatchedPaysNothingAndTheOfferStays) {
    WinFixture f(3, 500);
    f.mediation.ScriptNextShow(Platform::AdShowScript::CloseEarly);
    ASSERT_TRUE(f.Press(kWatchAdButtonName));
    ASSERT_TRUE(f.mediation.EndVideo());
    f.Wait(0.6);  // the loading shield fades
    EXPECT_EQ(Profile::CoinAmount(), 0);
    EXPECT_FALSE(f.win().adsCliked);
    EXPECT_TRUE(f.Pressable(kWatchAdButtonName))
        << Engine::UiDriver::Find(*f.world, kWatchAdButtonName).error;
    ASSERT_TRUE(f.Press(kResultButtonName));
    EXPECT_EQ(Profile::CoinAmount(), 500 + 400);
}

TEST(WinUI, DecliningPaysTheCoinsAndTheBonusAndShowsTheProgress) {
    struct Case {
        int nextLevel;
        const char* percent;
        float fill;
    };
    for (const Case c : {Case{21, "50%", 0.5f}, Case{37, "33%", 1.0f / 3.0f}, Case{97, "4%", 1.0f / 28.0f}}) {
        WinFixture f(c.nextLevel, 300);
        ASSERT_TRUE(f.Press(kResultButtonName));
        EXPECT_EQ(Profile::CoinAmount(), 300 + 200 * (c.nextLevel - 1)) << c.nextLevel;
        EXPECT_EQ(f.Text(f.win().percentNewChar), c.percent);
        f.Wait(0.6);
        EXPECT_NEAR(f.win().processUnlockChar->fillAmount, c.fill, 1e-4f);
        EXPECT_FALSE(f.win().processUnlockChar->sprite.name.empty()) << "the next character's picture";
        ASSERT_TRUE(f.Press(kResultButtonName)) << "the panel's continue";
        f.Wait(1.0);
        EXPECT_EQ(Profile::Level(), c.nextLevel);
        EXPECT_EQ(SceneManager::GetLoadedScene(SceneID::WinUI), nullptr);
        EXPECT_EQ(GameController::Instance()->currentState, GameState::Wait) << "the next level waits";
    }
}

// Past the last character: no progress panel; the bonus (200 x the won level) and the next level.
// "No thanks" pays once however often it is pressed before the close runs.
TEST(WinUI, PastTheLastCharacterTheBonusIsPaidOnceAndTheNextLevelStarts) {
    WinFixture f(147, 100);
    Engine::Button& noThanks = *f.win().btnNoThanks;
    noThanks.Click();
    noThanks.Click();
    f.win().Close();
    EXPECT_EQ(Profile::CoinAmount(), 100 + 200 * 146);
    EXPECT_FALSE(f.win().panelNewCard->activeSelf());
    f.Wait(1.0);
    EXPECT_EQ(Profile::CoinAmount(), 100 + 200 * 146);
    EXPECT_EQ(SceneManager::GetLoadedScene(SceneID::WinUI), nullptr);
    EXPECT_EQ(Profile::Level(), 147);
}

// At the largest level, balance and key count, what a win pays and counts stays at the largest
// value: the bonus of level 2147483647 and the multiplied coins do not wrap, and the next level is
// that level again rather than a reset to 1.
TEST(WinUI, AtTheLargestCountsAWinSaturatesInsteadOfWrapping) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "no thanks");
        WinFixture f(INT32_MAX, INT32_MAX / 2, INT32_MAX - 1, 2);
        EXPECT_EQ(Profile::CountKeyCollected(), INT32_MAX);
        f.Wait(2.5);  // the chest's hand-over at three keys or more
        if (f.win().panelOpenChest->activeSelf()) {
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(f.Press(kChestBoxName + std::to_string(i))) << "the chest's box " << i;
            f.Wait(1.1);
            ASSERT_TRUE(f.Press(kChestDeclineButtonName)) << "the chest's decline";
        }
        Profile::SetCoinAmount(INT32_MAX - 10);
        if (video) {
            ASSERT_TRUE(f.Press(kWatchAdButtonName));
            ASSERT_TRUE(f.mediation.EndVideo());
            f.run.Step(1);
        } else {
            ASSERT_TRUE(f.Press(kResultButtonName));
        }
        EXPECT_EQ(Profile::CoinAmount(), INT32_MAX);
        f.Wait(1.0);
        EXPECT_EQ(Profile::Level(), INT32_MAX);
        EXPECT_EQ(Profile::CoinAmount(), INT32_MAX);
    }
}

// Two keys held and one found: the controls wait and the chest takes over after 2 s; back from it
// (its three boxes opened, the offer declined), the win panel's controls work again.
TEST(WinUI, ThreeKeysHandOverToTheChest) {
    WinFixture f(4, 200, 2, 1);
    EXPECT_EQ(Profile::CountKeyCollected(), 3);
    for (const auto& key : f.win().listKey)
        EXPECT_TRUE(key->child(0)->activeSelf());
    EXPECT_EQ(f.Text(f.win().txtKeys), "3/3");
    EXPECT_FALSE(f.win().btnWatchAd->interactable);
    EXPECT_FALSE(f.win().btnNoThanks->interactable);
    f.Wait(1.8);
    EXPECT_FALSE(f.win().panelOpenChest->activeSelf());
    f.Wait(0.3);
    EXPECT_TRUE(f.win().panelOpenChest->activeSelf());
    EXPECT_FALSE(f.win().panelWin->activeSelf());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(f.Press(kChestBoxName + std::to_string(i))) << "the chest's box " << i;
    f.Wait(1.1);
    ASSERT_TRUE(f.Press(kChestDeclineButtonName)) << "the chest's decline";
    EXPECT_TRUE(f.win().panelWin->activeSelf());
    EXPECT_TRUE(f.win().btnWatchAd->interactable);
    EXPECT_TRUE(f.Pressable(kResultButtonName));
    EXPECT_EQ(Profile::CoinAmount(), 0) << "nothing paid before the player goes on";
    EXPECT_EQ(Profile::CountKeyCollected(), 0) << "the three keys went into the chest";
}

TEST(WinUI, FewerKeysShowTheirMarksAndNoChest) {
    WinFixture f(4, 200, 0, 2);
    std::vector<bool> marks;
    for (const auto& key : f.win().listKey)
        marks.push_back(key->child(0)->activeSelf());
    EXPECT_EQ(marks, (std::vector<bool>{true, true, false}));
    f.Wait(2.5);
    EXPECT_FALSE(f.win().panelOpenChest->activeSelf());
    EXPECT_TRUE(f.win().btnNoThanks->interactable);
}

// A loss pays earned less lost, counts one lost battle for the missions in progress and plays the
// same level again; a second press before the close runs pays nothing more.
TEST(LoseUI, ALossPaysOnceCountsTheLossAndRepeatsTheLevel) {
    ScreenFixture f([] {
        Profile::SetLevel(4);
        Profile::SetCoinAmount(50);
        Profile::AddDailyMissionDoing(0, TypeMission::LoseBattles, 0);
    });
    Gameplay::Instance()->CoinsEarned = 300;
    Gameplay::Instance()->CoinsLost = 20;
    SceneManager::OpenScene(SceneID::LoseUI);
    f.run.Step(3);
    auto* lose = dynamic_cast<LoseUI*>(SceneManager::GetLoadedScene(SceneID::LoseUI));
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->txtMoneyCollect->text, "280");
    lose->btnNoThanks->Click();
    lose->btnNoThanks->Click();
    lose->CloseLoseUI();
    EXPECT_EQ(Profile::CoinAmount(), 50 + 280);
    EXPECT_EQ(Profile::TakeListMissionDoing().at(0).currentProgress, 1);
    f.Wait(1.5);
    EXPECT_EQ(Profile::CoinAmount(), 50 + 280);
    EXPECT_EQ(Profile::Level(), 4);
    EXPECT_EQ(f.session.levelName, "Level04");
    EXPECT_EQ(SceneManager::GetLoadedScene(SceneID::LoseUI), nullptr);
    ASSERT_NE(HomeUI::Instance(), nullptr) << "the home screen is back over the level";
    EXPECT_EQ(GameController::Instance()->currentState, GameState::Wait);
    EXPECT_EQ(UiController::Instance()->home(), HomeUI::Instance());
}

}  // namespace
}  // namespace Kestrune
