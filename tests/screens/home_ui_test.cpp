// The home screen: upgrade prices and what a press buys (coins, or a video when they do not
// suffice, checked when the press runs), the tutorials of levels 2, 5 and 21, the strategy
// phase's panel and three-cards offer, and the upgrade panel closing once the run has started.
#include "screens/home_ui.h"
#include "screens/card_collection.h"

#include <gtest/gtest.h>

#include <climits>

#include "cards/card.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "screen_fixture.h"

namespace Kestrune {
namespace {

using Testing::ScreenFixture;

bool Shown(const Engine::Ref<Engine::GameObject>& o) {
    return o.Get() != nullptr && o->activeInHierarchy();
}
template <class T>
bool Shown(const Engine::Ref<T>& c) {
    return c.Get() != nullptr && c->gameObject().activeInHierarchy();
}
std::string TextOf(const Engine::Ref<Engine::Text>& t) {
    return t.Get() ? t->text : "(none)";
}

TEST(HomeUI, PricesAndLevelsFollowTheUpgradeLevels) {
    struct Case {
        int level;     // of both upgrades
        int perLevel;  // coins per level of both
        int price;
        const char* shown;
    };
    for (const Case c : {Case{0, 50, 100, "100"}, Case{0, 100000, 100, "100"}, Case{3, 50, 250, "250"},
                         Case{9, 150, 1450, "1.4K"}}) {
        ScreenFixture f([&] {
            Profile::SetLevel(3);
            Profile::SetLevelDamage(c.level);
            Profile::SetLevelHp(c.level);
        });
        f.session.config.DataConfig.goldPerLvDamage = c.perLevel;
        f.session.config.DataConfig.goldPerLvHp = c.perLevel;
        f.home().CheckUpdateButton();
        EXPECT_EQ(f.home().dmgPriceInt, c.price) << c.level << " x " << c.perLevel;
        EXPECT_EQ(f.home().hpPriceInt, c.price) << c.level << " x " << c.perLevel;
        EXPECT_EQ(TextOf(f.home().txtLvDmgOld), std::to_string(c.level));
        EXPECT_EQ(TextOf(f.home().txtLvHpNew), std::to_string(c.level + 1));
    }
    // The texts of the price as drawn at the start, with the content's 150 coins per level.
    ScreenFixture f([] {
        Profile::SetLevel(3);
        Profile::SetLevelDamage(9);
    });
    EXPECT_EQ(TextOf(f.home().txtPriceDmg), "1.4K");
    EXPECT_EQ(TextOf(f.home().txtPriceHp), "100");
}

// Exact balance: paid, 0 left. One coin less: the video instead; watched, the level rises and the
// balance stays. Damage plays "evolve" only, health "evolve" then "upgrade".
TEST(HomeUI, AnUpgradePaysTheExactPriceOrOffersTheVideo) {
    struct Case {
        bool damage;
        const char* button;
        const char* place;
        const char* paidEvent;
        const char* videoEvent;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {{true,
                           kUpgradeDamageButtonName,
                           "UpgradeDmgAds",
                           "level_3_UpgradeDmg",
                           "level_3_Upgrade_dmg_ads",
                           {"evolve"}},
                          {false,
                           kUpgradeHpButtonName,
                           "UpgradeHpAds",
                           "level_3_UpgradeHp",
                           "level_3_Upgrade_hp_ads",
                           {"evolve", "upgrade"}}};
    for (const Case& c : cases) {
        ScreenFixture f([] {
            Profile::SetLevel(3);
            Profile::SetCoinAmount(100);
        });
        auto level = [&] { return c.damage ? Profile::LevelDamage() : Profile::LevelHp(); };
        ASSERT_FALSE(Shown(c.damage ? f.home().adsDmg : f.home().adsHp)) << "affordable: no video mark";
        const size_t playsBefore = f.services.audio.plays().size();
        ASSERT_TRUE(f.Press(c.button));
        EXPECT_EQ(Profile::CoinAmount(), 0);
        EXPECT_EQ(level(), 1);
        EXPECT_EQ(f.AppEvents(c.paidEvent), 1);
        std::vector<std::string> sounds;
        for (size_t i = playsBefore; i < f.services.audio.plays().size(); ++i)
            sounds.push_back(f.services.audio.plays()[i].clip);
        EXPECT_EQ(sounds, c.sounds) << c.button;
        EXPECT_TRUE(Shown(c.damage ? f.home().adsDmg : f.home().adsHp)) << "0 coins: the video mark";

        // The price is now 250 and the balance 249: the video, nothing paid.
        Profile::SetCoinAmount(249);
        ASSERT_TRUE(f.Press(c.button));
        EXPECT_EQ(Ads::Instance()->rewardedVideoPlace(), c.place);
        EXPECT_EQ(level(), 1) << "nothing before the video is watched";
        ASSERT_TRUE(f.mediation.EndVideo());
        f.run.Step(1);
        EXPECT_EQ(level(), 2);
        EXPECT_EQ(Profile::CoinAmount(), 249) << "a watched video costs nothing";
        EXPECT_EQ(f.AppEvents(c.videoEvent), 1);
        EXPECT_EQ(f.AppEvents(c.paidEvent), 1);
    }
}

// At the largest upgrade level the price is the largest balance, not a wrapped negative one that
// anyone could pay; paying it leaves the level at the largest and the balance at 0.
TEST(HomeUI, AtTheLargestUpgradeLevelThePriceAndTheLevelSaturate) {
    for (const bool damage : {true, false}) {
        SCOPED_TRACE(damage ? "damage" : "health");
        ScreenFixture f([] {
            Profile::SetLevel(3);
            Profile::SetLevelDamage(INT32_MAX);
            Profile::SetLevelHp(INT32_MAX);
            Profile::SetCoinAmount(INT32_MAX - 1);
        });
        f.home().CheckUpdateButton();
        EXPECT_EQ(damage ? f.home().dmgPriceInt : f.home().hpPriceInt, INT32_MAX);
        EXPECT_EQ(TextOf(damage ? f.home().txtLvDmgNew : f.home().txtLvHpNew), std::to_string(INT32_MAX));
        EXPECT_TRUE(Shown(damage ? f.home().adsDmg : f.home().adsHp)) << "one coin short: the video";
        Profile::SetCoinAmount(INT32_MAX);
        f.home().CheckUpdateButton();
        ASSERT_TRUE(f.Press(damage ? kUpgradeDamageButtonName : kUpgradeHpButtonName));
        EXPECT_EQ(Profile::CoinAmount(), 0);
        EXPECT_EQ(damage ? Profile::LevelDamage() : Profile::LevelHp(), INT32_MAX);
    }
}

// The balance is read when the press runs, not when the marks were last drawn: a button drawn
// affordable whose coins were spent in the meantime offers the video and never pays.
TEST(HomeUI, AnUpgradeChecksTheBalanceWhenItRuns) {
    ScreenFixture f([] {
        Profile::SetLevel(3);
        Profile::SetCoinAmount(100);
    });
    ASSERT_FALSE(Shown(f.home().adsDmg));
    Profile::SetCoinAmount(40);  // spent elsewhere; the marks are not redrawn
    f.home().OnDamageUpgrade();
    EXPECT_EQ(Profile::CoinAmount(), 40);
    EXPECT_EQ(Profile::LevelDamage(), 0);
    EXPECT_EQ(Ads::Instance()->rewardedVideoPlace(), "UpgradeDmgAds");
    f.mediation.EndVideo();
    // Two presses in one frame with one price in the bank: one pays, the other offers the video.
    Profile::SetCoinAmount(f.home().HpPrice());
    f.home().OnHpUpgrade();
    f.home().OnHpUpgrade();
    EXPECT_EQ(Profile::CoinAmount(), 0);
    EXPECT_EQ(Profile::LevelHp(), 1);
}

TEST(HomeUI, LevelOneHidesTheUpgradesAndLevelTwoTeachesThem) {
    {
        ScreenFixture f;
        EXPECT_FALSE(Shown(f.home().btnUpDmg));
        EXPECT_FALSE(Shown(f.home().btnUpHp));
        EXPECT_FALSE(Shown(f.home().panelTutorialLevel2));
    }
    ScreenFixture f([] {
        Profile::SetLevel(2);
        Profile::SetCoinAmount(1000);
    });
    ASSERT_TRUE(Shown(f.home().panelTutorialLevel2));
    EXPECT_FALSE(f.home().btnUpDmg->interactable);
    EXPECT_FALSE(f.home().btnUpHp->interactable);
    EXPECT_FALSE(f.runner().canMove);
    EXPECT_FALSE(f.Pressable(kTutorialHpButtonName)) << "the damage step comes first";
    ASSERT_TRUE(f.Press(kTutorialDamageButtonName));
    EXPECT_EQ(Profile::LevelDamage(), 1);
    EXPECT_FALSE(f.Pressable(kTutorialDamageButtonName));
    EXPECT_FALSE(f.runner().canMove) << "still held until the health step";
    ASSERT_TRUE(f.Press(kTutorialHpButtonName));
    EXPECT_EQ(Profile::LevelHp(), 1);
    EXPECT_TRUE(Profile::IsTutorialLevel2());
    EXPECT_FALSE(Shown(f.home().panelTutorialLevel2));
    EXPECT_TRUE(f.home().btnUpDmg->interactable);
    EXPECT_TRUE(f.runner().canMove);
    EXPECT_TRUE(f.Pressable(kUpgradeDamageButtonName));
    f.world->Get<Engine::TweenService>().KillAll();
    f.run.Step(1);
    EXPECT_EQ(Profile::CoinAmount(), 800) << "both steps bought their upgrade";
}

TEST(HomeUI, TheUpgradeTutorialNeverAsksForAVideo) {
    struct Case {
        int coins;
        int coinsAfter;
    };
    for (const Case c : {Case{1000, 800}, Case{150, 50}, Case{0, 0}}) {
        ScreenFixture f([&c] {
            Profile::SetLevel(2);
            Profile::SetCoinAmount(c.coins);
        });
        ASSERT_TRUE(f.Press(kTutorialDamageButtonName));
        ASSERT_TRUE(f.Press(kTutorialHpButtonName));
        f.world->Get<Engine::TweenService>().KillAll();
        f.run.Step(1);
        EXPECT_EQ(Profile::LevelDamage(), 1) << c.coins << " coins";
        EXPECT_EQ(Profile::LevelHp(), 1) << c.coins << " coins";
        EXPECT_EQ(Profile::CoinAmount(), c.coinsAfter)
            << "the steps pay what they can; " << c.coins << " coins";
        EXPECT_TRUE(f.toast.messages().empty()) << c.coins << " coins";
        EXPECT_EQ(f.mediation.showsAsked(), 0) << c.coins << " coins";
    }
}

TEST(HomeUI, LevelTwentyOneShowsTheStartCardsOrTheirTutorialFirst) {
    {
        ScreenFixture f([] {
            Profile::SetLevel(21);
            Profile::SetIsTutorialDailyMission(true);  // its callout would cover the first step
        });
        EXPECT_TRUE(Shown(f.home().panelTutorialSelectCard));
        EXPECT_FALSE(Shown(f.home().panelSelectCardStart));
        EXPECT_FALSE(f.runner().canMove) << "running waits for the tutorial";
        for (const char* step : {kTutorialCardButtonName, kTutorialUseButtonName, kTutorialSlotButtonName,
                                 kSelectCardConfirmButtonName})
            ASSERT_TRUE(f.Press(step)) << step;
        EXPECT_TRUE(Profile::IsTutorialSelectCard());
        EXPECT_TRUE(Shown(f.home().panelSelectCardStart));
        EXPECT_TRUE(f.runner().canMove);
    }
    ScreenFixture f([] {
        Profile::SetLevel(21);
        Profile::SetIsTutorialSelectCard(true);
    });
    EXPECT_FALSE(Shown(f.home().panelTutorialSelectCard));
    EXPECT_TRUE(Shown(f.home().panelSelectCardStart));
    EXPECT_TRUE(f.runner().canMove);
}

TEST(HomeUI, TheStrategyPanelShowsOnlyInTheStrategyPhaseWithoutItsCountdown) {
    ScreenFixture f;
    f.home().panelAutoAds->SetActive(true);
    f.home().rootAutoAds->SetActive(true);
    f.run.Step(1);
    EXPECT_FALSE(Shown(f.home().panelAutoAds)) << "in Wait";
    GameController::Instance()->currentState = GameState::Strategy;
    f.home().ShowStrategyOffers();
    f.home().rootAutoAds->SetActive(true);
    f.run.Step(1);
    EXPECT_TRUE(f.home().panelAutoAds->activeSelf());
    EXPECT_FALSE(f.home().rootAutoAds->activeSelf());
    EXPECT_TRUE(Shown(f.home().btnAds3Cards));
}

TEST(HomeUI, TheRunStartsOnceAndTheUpgradePanelGoesATenthOfASecondLater) {
    ScreenFixture f([] { Profile::SetLevel(3); });
    UiController& ui = *UiController::Instance();
    ui.OnDragStart();
    EXPECT_TRUE(Shown(f.home().updateUIGO)) << "not at once";
    f.Wait(0.15);
    EXPECT_FALSE(Shown(f.home().updateUIGO));
    EXPECT_FALSE(f.home().tweener2.IsActive()) << "the pointer stops with it";
    const int starts = f.AppEvents("level_3_start");
    ui.OnDragStart();
    f.run.Step(1);
    EXPECT_EQ(f.AppEvents("level_3_start"), starts) << "a second drag does nothing";
}

// At the end of the track the offer shows; watched, three cards arrive 0.2 s apart and the offer
// goes. Combat with an empty hand hides it too.
TEST(HomeUI, TheThreeCardsOfferDealsThreeCardsAFifthOfASecondApart) {
    ScreenFixture f([] { Profile::SetLevel(3); });
    f.RunToTheBattlefield();
    ASSERT_EQ(GameController::Instance()->currentState, GameState::Strategy);
    ASSERT_TRUE(Shown(f.home().btnAds3Cards));
    f.Wait(2.2);  // the view's turn
    const size_t before = f.runner().listCard.size();
    ASSERT_TRUE(f.Press(kAds3CardsButtonName));
    ASSERT_TRUE(f.mediation.EndVideo());
    std::vector<size_t> dealt;
    f.run.Step(1);
    for (int i = 0; i < 6; ++i) {  // at 0.03, 0.13, 0.23 ... s
        dealt.push_back(f.runner().listCard.size() - before);
        f.run.Step(3);
    }
    EXPECT_EQ(dealt, (std::vector<size_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_FALSE(Shown(f.home().btnAds3Cards));
}

// Level 5: at the end of the track the hand is blocked and the chicken tutorial shows; its
// confirm button comes 2 s after the view has turned; confirming deals three chickens.
TEST(HomeUI, LevelFiveTeachesTheChickenCard) {
    ScreenFixture f([] { Profile::SetLevel(5); });
    f.RunToTheBattlefield();
    ASSERT_EQ(GameController::Instance()->currentState, GameState::Strategy);
    EXPECT_TRUE(f.runner().isTutorial);
    EXPECT_FALSE(f.home().touchField->GetComponent<Engine::UiImage>()->enabled());
    EXPECT_TRUE(Shown(f.home().panelTutorialChicken));
    EXPECT_FALSE(f.Pressable(kChickenConfirmButtonName));
    f.Wait(2.0 + 1.8);
    EXPECT_FALSE(f.Pressable(kChickenConfirmButtonName)) << "2 s after the 2 s turn, not before";
    f.Wait(0.4);
    const size_t before = f.runner().listCard.size();
    ASSERT_TRUE(f.Press(kChickenConfirmButtonName));
    EXPECT_FALSE(f.runner().isTutorial);
    EXPECT_FALSE(Shown(f.home().panelTutorialChicken));
    ASSERT_EQ(f.runner().listCard.size(), before + 1);
    EXPECT_EQ(f.runner().listCard.back()->cardType, CardType::Chicken);
    EXPECT_EQ(f.runner().listCard.back()->amount, 3.0f);
}

}  // namespace
}  // namespace Kestrune
