// The chest of the win screen: the best reward in the box the lucky number points at and the
// sequence of best rewards (two cards, then gems), the ordinary boxes' gems, the three-more-keys
// offer with its decline a second later, the video's keys, Continue after the ninth box, and the
// key count of the profile, which only the player's own keys come off.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cards/box_key.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "framework/skin.h"
#include "screen_fixture.h"
#include "screens/panel_open_box.h"
#include "screens/win_ui.h"

namespace Kestrune {
namespace {

using Testing::ScreenFixture;

// A won level that leaves the player `held` + `found` keys, its win screen, and the chest once it
// has come up: the boxes' draws are `steps` (gems / 10) and then the lucky number.
struct ChestFixture : ScreenFixture {
    ChestFixture(int held, int found, int rewardIndex, std::vector<int> steps, int lucky)
        : ScreenFixture([=] {
              Profile::SetLevel(5);
              Profile::SetCountKeyCollected(held);
              Profile::SetRewardIndex(rewardIndex);
          }) {
        runner().countKeyCollectOnPlay = found;
        SceneManager::OpenScene(SceneID::WinUI);
        Wait(1.9);
        std::vector<double> draws(steps.begin(), steps.end());
        draws.push_back(lucky);
        for (const double d : draws)
            random.Script({d});
        Wait(0.3);
        EXPECT_EQ(random.scriptedLeft(), 0u) << "the chest drew its boxes and its lucky number";
    }
    WinUI& win() const { return *dynamic_cast<WinUI*>(SceneManager::GetLoadedScene(SceneID::WinUI)); }
    PanelOpenBox& chest() const { return *win().panelOpenChest->GetComponent<PanelOpenBox>(); }
    BoxKey& box(int i) const { return *chest().listBoxKey.at(static_cast<size_t>(i)); }
    static bool Shown(const Engine::Ref<Engine::GameObject>& o) { return o->activeInHierarchy(); }
    std::vector<bool> KeyMarks() const {
        std::vector<bool> marks;
        for (const auto& key : chest().listKey)
            marks.push_back(key->child(0)->activeSelf());
        return marks;
    }
    // Taps box i as a player would; false when it is not pressable.
    bool Open(int i) { return Press(kChestBoxName + std::to_string(i)); }
    // Watches the three-more-keys video to its end.
    void WatchForKeys() {
        ASSERT_TRUE(Press(kChestMoreKeysButtonName));
        ASSERT_TRUE(mediation.EndVideo());
        Wait(0.6);  // the loading shield fades
    }
};

const std::vector<int> kSteps = {1, 2, 3, 4, 1, 2, 3, 4, 2};  // 10, 20, 30, 40, 10, 20, 30, 40, 20 gems

// Whatever boxes are tapped, the one opened when the closed boxes come down to the lucky number
// pays the best reward (its marker up, its own gems not paid): the seventh opened box for 2, the
// eighth for 1. The rewards go Spider2099, SpiderGwen, then 200 gems, each shown at the top first.
TEST(PanelOpenBox, TheLuckyBoxPaysTheNextBestReward) {
    struct Case {
        int lucky;
        int rewardIndex;
        int bestOpened;    // the opened box (1st, 2nd ...) that holds the best reward
        const char* card;  // the card it unlocks, or null: 200 gems
        float topScale;    // the best reward's picture at the top
    };
    const Case cases[] = {{2, 0, 7, "Spider2099", 0.9f},
                          {1, 1, 8, "SpiderGwen", 0.9f},
                          {2, 2, 7, nullptr, 1.0f},
                          {1, 6, 8, nullptr, 1.0f}};
    const int order[] = {8, 0, 4, 2, 6, 1, 3, 5, 7};  // the boxes in the order they are tapped
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lucky " << c.lucky << ", reward index " << c.rewardIndex);
        ChestFixture f(2, 1, c.rewardIndex, kSteps, c.lucky);
        PanelOpenBox& chest = f.chest();
        ASSERT_TRUE(ChestFixture::Shown(f.win().panelOpenChest));
        EXPECT_EQ(chest.luckyNumber, c.lucky);
        const Engine::UiImage& top = *chest.imgBestReward;
        EXPECT_EQ(top.sprite.name,
                  c.card ? "card/" + std::string(c.card) : Skin::IconSprite(IconKind::Gem).name);
        EXPECT_NEAR(top.transform().localScale().x, c.topScale, 1e-4f);
        int gems = 0;
        for (int k = 0; k < 9; ++k) {
            if (k == 3 || k == 6) f.WatchForKeys();
            const int i = order[k];
            ASSERT_TRUE(f.Open(i)) << "box " << i;
            const bool best = k + 1 == c.bestOpened;
            EXPECT_EQ(f.box(i).bestReward(), best) << "opened " << k + 1;
            EXPECT_EQ(ChestFixture::Shown(f.box(i).alphabet), best);
            EXPECT_EQ(ChestFixture::Shown(f.box(i).gift), !best);
            EXPECT_FALSE(ChestFixture::Shown(f.box(i).chest));
            EXPECT_EQ(f.box(i).count, 10 * kSteps[static_cast<size_t>(i)]);
            if (!best) gems += f.box(i).count;
        }
        const bool gemReward = c.card == nullptr;
        EXPECT_EQ(Profile::GemAmount(), gems + (gemReward ? 200 : 0));
        EXPECT_EQ(Profile::RewardIndex(), c.rewardIndex + 1);
        const BoxKey& best = f.box(order[c.bestOpened - 1]);
        EXPECT_EQ(best.moreGemTxt->gameObject().activeSelf(), gemReward);
        EXPECT_EQ(best.moreGemTxt->text, gemReward ? "200" : "");
        if (c.card != nullptr) {
            const CardType card = *CardTypeFromName(c.card);
            bool unlocked = false;
            EXPECT_TRUE(Profile::CheckDataCardIsUnlock(card, unlocked)) << c.card;
            EXPECT_EQ(Profile::TakeDataCharacter(card), 1);
            EXPECT_EQ(best.imgBestReward->sprite.name, "card/" + std::string(c.card));
        }
    }
}

// A card already won and levelled keeps its level when the chest gives it again.
TEST(PanelOpenBox, ACardRewardNeverLowersTheCardsLevel) {
    ChestFixture f(3, 0, 0, kSteps, 2);
    Profile::SaveDataCard(CardType::Spider2099, true, 4);
    f.box(0).ReceiveCard(0);
    EXPECT_EQ(Profile::TakeDataCharacter(CardType::Spider2099), 4);
    EXPECT_EQ(Profile::RewardIndex(), 1);
}

// Past the two cards every best reward is 200 gems, however many chests came before: the count of
// best rewards stops at the largest value, where a wrap to the most negative would pick a card
// from before the start of the list.
TEST(PanelOpenBox, AtTheLargestRewardCountTheBestRewardStaysGems) {
    ChestFixture f(3, 0, INT32_MAX, kSteps, 2);
    const int gems = Profile::GemAmount();
    for (int chest = 0; chest < 2; ++chest)
        f.box(0).ReceiveCard(Profile::RewardIndex());
    EXPECT_EQ(Profile::RewardIndex(), INT32_MAX);
    EXPECT_EQ(Profile::GemAmount(), gems + 2 * 200);
}

// The third box spends the last key: the offer at once, its decline a second of real time later
// (game time stopped does not hold it back). A tap with no key left opens nothing and spends
// nothing. Declining goes back to the win panel, whose controls work again, with the key the
// player held beyond the chest's three.
TEST(PanelOpenBox, OutOfKeysTheOfferComesAndTheDeclineASecondLater) {
    ChestFixture f(3, 1, 0, kSteps, 1);
    EXPECT_EQ(f.KeyMarks(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(f.chest().txtKeys->text, "3 keys left");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(f.Open(i));
    EXPECT_EQ(f.KeyMarks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(f.chest().txtKeys->text, "No keys left");
    EXPECT_TRUE(ChestFixture::Shown(f.chest().getMore));
    EXPECT_FALSE(ChestFixture::Shown(f.chest().notks));
    const int gems = Profile::GemAmount();
    f.box(5).OpenChest();
    f.run.Step(1);
    EXPECT_FALSE(f.box(5).opened());
    EXPECT_TRUE(ChestFixture::Shown(f.box(5).chest));
    EXPECT_EQ(Profile::GemAmount(), gems);
    EXPECT_EQ(Profile::CountKeyCollected(), 1);
    f.world->time().timeScale = 0.0f;
    f.Wait(0.8);
    EXPECT_FALSE(ChestFixture::Shown(f.chest().notks));
    f.Wait(0.3);
    EXPECT_TRUE(ChestFixture::Shown(f.chest().notks));
    f.world->time().timeScale = 1.0f;
    ASSERT_TRUE(f.Press(kChestDeclineButtonName));
    EXPECT_FALSE(ChestFixture::Shown(f.win().panelOpenChest));
    EXPECT_TRUE(ChestFixture::Shown(f.win().panelWin));
    EXPECT_TRUE(f.Pressable(kWatchAdButtonName));
    EXPECT_TRUE(f.Pressable(kResultButtonName));
    EXPECT_EQ(f.win().listKey[0]->child(0)->activeSelf(), true) << "the key kept for the next win";
    EXPECT_EQ(f.win().listKey[1]->child(0)->activeSelf(), false);
}

// A video closed early gives no keys: the offer stays, the decline comes. A watched one fills the
// three key marks and puts the offer and the decline away, also when it ends within the decline's
// second. After the ninth box only Continue is left; it goes back to the win panel.
TEST(PanelOpenBox, TheVideosKeysOpenTheRestAndContinueFollowsTheNinthBox) {
    ChestFixture f(3, 0, 0, kSteps, 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(f.Open(i));
    f.mediation.ScriptNextShow(Platform::AdShowScript::CloseEarly);
    ASSERT_TRUE(f.Press(kChestMoreKeysButtonName));
    ASSERT_TRUE(f.mediation.EndVideo());
    f.Wait(1.1);
    EXPECT_EQ(f.chest().keyCount, 0);
    EXPECT_TRUE(ChestFixture::Shown(f.chest().getMore));
    EXPECT_TRUE(ChestFixture::Shown(f.chest().notks));
    f.WatchForKeys();
    EXPECT_EQ(f.KeyMarks(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(ChestFixture::Shown(f.chest().getMore));
    EXPECT_FALSE(ChestFixture::Shown(f.chest().notks));
    for (int i = 3; i < 6; ++i)
        ASSERT_TRUE(f.Open(i));
    ASSERT_TRUE(f.Press(kChestMoreKeysButtonName));  // at once, within the decline's second
    ASSERT_TRUE(f.mediation.EndVideo());
    f.Wait(1.5);
    EXPECT_FALSE(ChestFixture::Shown(f.chest().notks)) << "no decline after the keys came";
    EXPECT_FALSE(f.Pressable(kResultButtonName)) << "no Continue while boxes are closed";
    for (int i = 6; i < 9; ++i)
        ASSERT_TRUE(f.Open(i));
    EXPECT_TRUE(ChestFixture::Shown(f.chest().goNext));
    EXPECT_FALSE(ChestFixture::Shown(f.chest().getMore));
    EXPECT_FALSE(ChestFixture::Shown(f.chest().notks));
    f.Wait(1.2);
    EXPECT_FALSE(ChestFixture::Shown(f.chest().notks));
    ASSERT_TRUE(f.Press(kResultButtonName));
    EXPECT_TRUE(ChestFixture::Shown(f.win().panelWin));
    EXPECT_FALSE(ChestFixture::Shown(f.win().panelOpenChest));
    EXPECT_TRUE(f.Pressable(kResultButtonName)) << "the win panel's No thanks";
}

// Only the keys the player held come off the profile: the chest's first three. The video's six
// never were on it, so the count ends at what was held beyond three, never below 0.
TEST(PanelOpenBox, OnlyThePlayersOwnKeysComeOffTheProfile) {
    for (const int held : {3, 5}) {
        SCOPED_TRACE(testing::Message() << held << " keys held");
        ChestFixture f(held, 0, 0, kSteps, 1);
        std::vector<int> counts;
        for (int i = 0; i < 9; ++i) {
            if (i == 3 || i == 6) f.WatchForKeys();
            ASSERT_TRUE(f.Open(i));
            counts.push_back(Profile::CountKeyCollected());
        }
        const int left = held - 3;
        EXPECT_EQ(counts, (std::vector<int>{held - 1, held - 2, left, left, left, left, left, left, left}));
        EXPECT_TRUE(ChestFixture::Shown(f.chest().goNext));
    }
}

}  // namespace
}  // namespace Kestrune
