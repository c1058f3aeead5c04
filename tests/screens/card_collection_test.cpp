// The card collection over a small tuning record: unlock offers and what they charge, the
// level-up prices and texts, the balance re-checked when an action runs, the army-size cards,
// "use" (free or after a video) and the start-card slots. Over the real content: every kind
// listed in order, the home screen's displays and the run's hand, and the level-21 tutorial.
#include "screens/card_collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "battle/utility.h"
#include "cards/card.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "screen_fixture.h"
#include "screens/hud_panel.h"
#include "screens/screen_parts.h"

namespace Kestrune {
namespace {

using Testing::HudFixture;
using Testing::ScreenFixture;

// Tests the card collection first over six hand-made records, where prices and levels are known,
// and then over the real content through ScreenFixture. The tests put levels, balances and cards
// into Profile, open the collection through the HUD, press its buttons, and compare both the
// widgets and what Profile stored. Profile is shared with the code under test, so its values are
// set before the collection opens, or the HUD is asked to refresh afterwards. In the real list,
// views are reused for other kinds while scrolling, so a card is looked up again after the list
// moves.
CardData Record(CardType type, float cost, MethodUnlock method, int levelRequired, bool adUsing = false) {
    CardData c;
    c.cardType = type;
    c.cost = cost;
    c.methodUnlock = method;
    c.levelRequired = levelRequired;
    c.adUsing = adUsing;
    return c;
}

// A null reference counts as not up, and so does an object that is active itself but sits under an
// inactive parent.
bool Up(const Engine::Ref<Engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}
template <class T>
bool Up(const Engine::Ref<T>& component) {
    return component && component->gameObject().activeInHierarchy();
}

// Six cards in two rows, for a player at level 25 who has been through the start-card tutorial.
struct CardCollectionTest : HudFixture {
    CardCollectionTest() {
        // The records go in before Open() builds the HUD. Those that need level 1 are unlocked for
        // the level 25 player, and those that need 30 stay locked, which leaves one offer each for
        // coins, gems and level.
        config.DataConfig.collectionCard = {
            Record(CardType::PlusN, 100, MethodUnlock::None, 1),
            Record(CardType::Golem, 150, MethodUnlock::Money, 30),
            Record(CardType::Dino, 60.7f, MethodUnlock::Gem, 30),  // the whole part doubled: 120 gems
            Record(CardType::Sword, 100, MethodUnlock::None, 1),
            Record(CardType::Fox, 99.9f, MethodUnlock::None, 1, /*adUsing=*/true),
            Record(CardType::xN, 150, MethodUnlock::Level, 30),
        };
        Profile::SetLevel(25);
        Profile::SetIsTutorialSelectCard(true);
    }

    // An unlocked card at a level, as a reward elsewhere leaves it.
    static void Store(CardType kind, int level) {
        Profile::CreateDataCard(kind, true, level);
        Profile::SaveDataCard(kind, true, level);
    }
    // A fresh HUD with its collection open.
    void Open() {
        Arrive();
        hud->OpenCollection();
        // Half a second lets the panel finish opening before the tests read its cards.
        Wait(0.5);
    }
    CardInformation& CardOf(CardType kind) {
        for (CardInformation* c : hud->gameObject().GetComponentsInChildren<CardInformation>())
            if (c->kind() == kind) return *c;
        // A reference has to be returned, so a missing kind is recorded as a test failure and the
        // first card is returned in its place.
        ADD_FAILURE() << "no card " << Name(kind) << " shown";
        return *hud->gameObject().GetComponentsInChildren<CardInformation>().front();
    }
    // A tap as the player's: only on a button that is up and interactive.
    static bool Tap(const Engine::Ref<Engine::Button>& button) {
        // A refused tap returns false and clicks nothing, so tests can assert that the player
        // could not have pressed the button. Calling Click() directly skips this check.
        if (!Up(button) || !button->interactable) return false;
        button->Click();
        return true;
    }
    CardSelectedInfo& Slot(int id) { return *hud->listSelectedCard.at(static_cast<size_t>(id)); }
    // Either sign of highlighting is enough for true, so a false result means that all slots
    // refuse input and show no outline.
    bool AnySlotHighlighted() const {
        for (const auto& slot : hud->listSelectedCard)
            if (slot->canInteract || Up(slot->imgSelectableOutline)) return true;
        return false;
    }
};

TEST_F(CardCollectionTest, UnlockOffersShowWhatTheyChargeFromTheirPriceOn) {
    struct Case {
        CardType kind;
        bool gems;
        int price;
    };
    // An unlock costs twice the whole part of the record's cost. Golem: 150 gives 300. Dino: 60.7
    // is cut to 60 and gives 120, where doubling before cutting would give 121.
    for (const Case& c : {Case{CardType::Golem, false, 300}, Case{CardType::Dino, true, 120}}) {
        SCOPED_TRACE(Name(c.kind));
        auto setBalance = [&](int amount) {
            c.gems ? Profile::SetGemAmount(amount) : Profile::SetCoinAmount(amount);
        };
        auto balance = [&] { return c.gems ? Profile::GemAmount() : Profile::CoinAmount(); };
        // One below the price comes first and the exact price later, which pins the point where
        // the offer becomes payable.
        setBalance(c.price - 1);
        Open();
        CardInformation& card = CardOf(c.kind);
        const auto& offer = c.gems ? card.objConditionGem : card.objConditionMoney;
        const auto& button = c.gems ? card.btnUnlockGem : card.btnUnlock;
        EXPECT_TRUE(Up(offer));
        EXPECT_TRUE(Up(card.imgLock));
        EXPECT_EQ(TextOf(c.gems ? card.txtGemUnlock : card.txtMoneyUnlock), Utility::Convert(c.price));
        EXPECT_FALSE(Tap(button)) << "one short";
        EXPECT_FALSE(Tap(card.btnCard)) << "a locked card is not selected";
        // Neither refused tap may leave a selection behind.
        EXPECT_EQ(hud->currentCard.Get(), nullptr);

        setBalance(c.price);
        // The balance changed while the collection was already open, so the HUD is asked to
        // re-evaluate its offers before the tap, which needs an interactive button.
        hud->CheckCanUpgrade();
        ASSERT_TRUE(Tap(button));
        // The balance was exactly the displayed price, so zero shows that the amount charged
        // equals the amount shown.
        EXPECT_EQ(balance(), 0);
        bool unlocked = false;
        int level = 0;
        // The results come back through the two reference arguments. They start as false and 0, so
        // the values expected below can only come from the stored card.
        Profile::TakeDataCharacter(c.kind, unlocked, level);
        EXPECT_TRUE(unlocked);
        EXPECT_EQ(level, 1);
        EXPECT_FALSE(Up(offer));
        EXPECT_FALSE(Up(card.imgLock));
        EXPECT_EQ(hud->currentCard.Get(), &card) << "an unlocked card is selected";
        EXPECT_TRUE(Up(card.btnUse));
    }
}

TEST_F(CardCollectionTest, ReachingTheLevelUnlocksWithoutPaymentAndTheOfferGoes) {
    // 500 gems would cover Dino's 120, so an unchanged balance at the end shows that reaching the
    // level charged nothing.
    Profile::SetGemAmount(500);
    Open();
    ASSERT_TRUE(Up(CardOf(CardType::Dino).objConditionGem));
    ASSERT_TRUE(Up(CardOf(CardType::Golem).objConditionMoney));
    // The same HUD is closed and opened again, not built anew through Open(), so it has to take up
    // the new level by itself.
    hud->CloseCollection();
    Profile::SetLevel(30);
    Wait(0.5);
    hud->OpenCollection();
    Wait(0.5);
    // Dino and Golem had a price and xN only a level condition, yet all three need level 30 and
    // unlock alike.
    for (const CardType kind : {CardType::Dino, CardType::Golem, CardType::xN}) {
        SCOPED_TRACE(Name(kind));
        CardInformation& card = CardOf(kind);
        EXPECT_TRUE(card.cardInfo.isUnlock);
        EXPECT_FALSE(Up(card.objConditionGem));
        EXPECT_FALSE(Up(card.objConditionMoney));
        EXPECT_FALSE(Up(card.objConditionLv));
        EXPECT_FALSE(Up(card.imgLock));
        bool unlocked = false;
        int level = 0;
        Profile::TakeDataCharacter(kind, unlocked, level);
        EXPECT_TRUE(unlocked) << "stored";
    }
    EXPECT_EQ(Profile::GemAmount(), 500);
}

TEST_F(CardCollectionTest, LevelUpPricesRiseByAQuarterAndLevelFourReadsMax) {
    struct Case {
        CardType kind;
        int level;
        int price;
        const char* next;
    };
    // Each level adds a quarter of the base cost, not of the previous price: 100, 125, 150, 175.
    // Compounding would already give 156 at level 3.
    const Case cases[] = {{CardType::Sword, 1, 100, "1 > 2"},
                          {CardType::Sword, 2, 125, "2 > 3"},
                          {CardType::Sword, 3, 150, "3 > 4"},
                          {CardType::Sword, 4, 175, "4 > Max"},
                          // Cost 99.9: the whole part, 99, times 1.25 is 123 shown and charged.
                          {CardType::Fox, 2, 123, "2 > 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.kind) << " level " << c.level);
        Store(c.kind, c.level);
        // The balance is exactly one level-up, so the purchase ends at zero and the following
        // level cannot be afforded, which the last check of the loop relies on.
        Profile::SetCoinAmount(c.price);
        Open();
        CardInformation& card = CardOf(c.kind);
        EXPECT_EQ(TextOf(card.txtLevel), "lvl " + std::to_string(c.level));
        EXPECT_TRUE(Up(card.imgArrowUp));
        ASSERT_TRUE(Tap(card.btnCard));
        ASSERT_TRUE(Up(card.objInfoLvUp));
        // The level-up offer and the plain card information take turns: an affordable level-up
        // shows the first and hides the second.
        EXPECT_FALSE(Up(card.objInfoCard));
        EXPECT_EQ(TextOf(card.txtMoneyLvUpClicked), Utility::Convert(c.price));
        EXPECT_EQ(TextOf(card.txtNextLv), c.next);
        ASSERT_TRUE(Tap(card.btnLvUp));
        EXPECT_EQ(Profile::CoinAmount(), 0);
        EXPECT_EQ(Profile::TakeDataCharacter(c.kind), c.level + 1);
        // Buying from level 4 reaches the maximum, where the label changes from a number to "MAX".
        // For level 2 it reads "lvl 3".
        EXPECT_EQ(TextOf(card.txtLevel),
                  c.level + 1 == kCardMaxLevel ? "MAX" : "lvl " + std::to_string(c.level + 1));
        // Outlines are indexed from zero, so level n uses entry n - 1. After buying from level 2
        // the card is at level 3, which is entry 2, the old level's number.
        EXPECT_TRUE(Up(card.listVfxOutline.at(static_cast<size_t>(c.level))))
            << "the outline of the new level";
        EXPECT_FALSE(Up(card.objInfoLvUp)) << "the next level is not affordable";
    }
    // Level 5 offers nothing more, whatever the balance.
    Profile::SetCoinAmount(100000);
    // Sword is still at level 5 from the fourth case, since the Fox case that followed did not
    // touch it.
    Open();
    CardInformation& top = CardOf(CardType::Sword);
    ASSERT_TRUE(Tap(top.btnCard));
    EXPECT_EQ(TextOf(top.txtLevel), "MAX");
    EXPECT_FALSE(Up(top.objInfoLvUp));
    EXPECT_FALSE(Up(top.imgArrowUp));
}

TEST_F(CardCollectionTest, OneHundredTwentyFourCoinsAreOneShortOfTheLevelTwoOffer) {
    // The level 2 offer costs 100 times 1.25, or 125 coins, so these two balances lie on either
    // side of it. Nothing is bought, and Store puts the card at level 2 in both passes.
    for (const auto& [coins, affordable] : {std::pair{124, false}, std::pair{125, true}}) {
        SCOPED_TRACE(coins);
        Store(CardType::Sword, 2);
        Profile::SetCoinAmount(coins);
        Open();
        CardInformation& card = CardOf(CardType::Sword);
        EXPECT_EQ(Up(card.imgArrowUp), affordable) << "unselected";
        ASSERT_TRUE(Tap(card.btnCard));
        EXPECT_EQ(Up(card.objInfoLvUp), affordable) << "selected";
        // Without enough coins, a selected card shows its plain information where the level-up
        // offer would be.
        EXPECT_EQ(Up(card.objInfoCard), !affordable);
        // Selecting another card puts this one back to its up-arrow.
        ASSERT_TRUE(Tap(CardOf(CardType::PlusN).btnCard));
        EXPECT_EQ(Up(card.imgArrowUp), affordable);
        EXPECT_FALSE(Up(card.objInfoLvUp));
        // "Use" belongs to the selected card, so it goes when the selection moves to PlusN.
        EXPECT_FALSE(Up(card.btnUse));
    }
}

TEST_F(CardCollectionTest, AnActionChecksTheBalanceWhenItRuns) {
    // Each offer is drawn affordable; the balance then falls (spent elsewhere) before the tap.
    struct Case {
        const char* what;
        CardType kind;
        bool gems;
    };
    for (const Case& c : {Case{"unlock", CardType::Golem, false}, Case{"gem unlock", CardType::Dino, true},
                          Case{"level up", CardType::Sword, false}}) {
        SCOPED_TRACE(c.what);
        // Sword must be unlocked at level 1 for the level-up case, where it costs 100. The
        // balances of 300 coins and 120 gems are exactly what Golem and Dino cost.
        Store(CardType::Sword, 1);
        Profile::SetCoinAmount(300);
        Profile::SetGemAmount(120);
        Open();
        CardInformation& card = CardOf(c.kind);
        const bool levelUp = c.kind == CardType::Sword;
        if (levelUp) {
            ASSERT_TRUE(Tap(card.btnCard));
        }
        const auto& button = levelUp ? card.btnLvUp : c.gems ? card.btnUnlockGem : card.btnUnlock;
        ASSERT_TRUE(Up(button));
        ASSERT_TRUE(button->interactable);
        // 99 is below all three prices of 300, 120 and 100. No refresh is requested, so the button
        // still stands as it was drawn when the action runs.
        Profile::SetCoinAmount(99);
        Profile::SetGemAmount(99);
        button->Click();
        EXPECT_EQ(Profile::CoinAmount(), 99);
        EXPECT_EQ(Profile::GemAmount(), 99);
        bool unlocked = false;
        int level = 0;
        Profile::TakeDataCharacter(c.kind, unlocked, level);
        // Sword was stored as unlocked and must stay so, while Golem and Dino must stay locked.
        // The comparison with levelUp covers both.
        EXPECT_EQ(unlocked, levelUp) << "nothing unlocked";
        EXPECT_EQ(level, 1) << "nothing levelled";
        // A refused level-up takes its button away, while a refused unlock keeps its button in
        // view but no longer interactive.
        EXPECT_FALSE(levelUp ? Up(button) : button->interactable) << "the offer now shows the balance";
    }
}

TEST_F(CardCollectionTest, ArmySizeCardsAlwaysReadMaxAndOfferNoLevel) {
    // xN needs level 30 and the player is at 25, so storing it is what unlocks it. Its stored
    // level of 3 must not show in the label.
    Store(CardType::xN, 3);
    Profile::SetCoinAmount(100000);
    Open();
    for (const CardType kind : {CardType::PlusN, CardType::xN}) {
        SCOPED_TRACE(Name(kind));
        CardInformation& card = CardOf(kind);
        EXPECT_EQ(TextOf(card.txtLevel), "MAX");
        EXPECT_FALSE(Up(card.imgArrowUp));
        ASSERT_TRUE(Tap(card.btnCard));
        EXPECT_EQ(TextOf(card.txtLevel), "MAX");
        EXPECT_FALSE(Up(card.objInfoLvUp));
        EXPECT_TRUE(Up(card.btnUse));
        // There is no level-up button to press, so the method is called directly. It must charge
        // nothing even though the coins would suffice.
        card.UpLevelCard();
        EXPECT_EQ(Profile::CoinAmount(), 100000);
    }
}

TEST_F(CardCollectionTest, AVideoCardFillsASlotOnlyAfterAWatchedVideo) {
    StartAds();
    Open();
    CardInformation& fox = CardOf(CardType::Fox);
    ASSERT_TRUE(Tap(fox.btnCard));
    EXPECT_TRUE(Up(fox.btnUseAd));
    EXPECT_FALSE(Up(fox.btnUse));
    // The slot's method is called without going through its button, so the refusal has to come
    // from the method itself.
    Slot(1).SaveSelectedCardData();
    EXPECT_TRUE(Profile::TakeListSelectedCard().empty()) << "a slot not highlighted takes nothing";
    for (const auto script : {Platform::AdShowScript::CloseEarly, Platform::AdShowScript::FailDisplay}) {
        // A script applies to the next show alone. The third attempt below sets none and counts as
        // watched.
        mediation.ScriptNextShow(script);
        ASSERT_TRUE(Tap(fox.btnUseAd));
        // The result is not checked here, because a video that failed to display may leave nothing
        // to end.
        mediation.EndVideo();
        Wait(0.2);
        EXPECT_FALSE(AnySlotHighlighted());
        Slot(1).SaveSelectedCardData();
        EXPECT_TRUE(Profile::TakeListSelectedCard().empty());
    }
    ASSERT_TRUE(Tap(fox.btnUseAd));
    ASSERT_TRUE(mediation.EndVideo());
    Wait(0.2);
    // All three slots light up, because the player has yet to choose which one takes the card.
    for (int id = 0; id < 3; ++id) {
        EXPECT_TRUE(Slot(id).canInteract);
        EXPECT_TRUE(Up(Slot(id).imgSelectableOutline));
    }
    Slot(1).SaveSelectedCardData();
    EXPECT_EQ(Profile::TakeInformationSelectedCard(1), CardType::Fox);
    EXPECT_EQ(Profile::TakeListSelectedCard().size(), 1u) << "the other slots keep what they had";
    EXPECT_EQ(Slot(1).imgSelectedCard->sprite, ScreenParts::CardSprite(CardType::Fox));
    // Filling one slot ends the choice, so the other two stop accepting the card as well.
    EXPECT_FALSE(AnySlotHighlighted());
}

// ---------------------------------------------------------------- over the real content

// A profile at `level` that has seen the start-card tutorial.
std::function<void()> PastTheTutorialAt(int level) {
    // The level is captured by value because the function is run by the fixture after this call
    // has returned.
    return [level] {
        Profile::SetLevel(level);
        Profile::SetIsTutorialSelectCard(true);
    };
}

// The collection opened from the HUD and settled; its card list.
CardCollectionList* OpenCollection(ScreenFixture& f) {
    // The returned pointer is null if the HUD holds no list, which the callers rule out with an
    // assertion before using it.
    GlobalUI::Instance()->OpenCollection();
    f.Wait(0.5);
    return GlobalUI::Instance()->gameObject().GetComponentInChildren<CardCollectionList>();
}

TEST(CardCollection, ListsEveryKindInTheRecordsOrder) {
    ScreenFixture f(PastTheTutorialAt(25));
    GlobalUI& hud = *GlobalUI::Instance();
    CardCollectionList* list = OpenCollection(f);
    ASSERT_NE(list, nullptr);
    const std::vector<CardData>& records = CollectionConfig()->collectionCard;
    // Neighbouring rows can be in view together, so a card may be met more than once. Keying by
    // its index stores it once, and the final size then tells whether each position was seen.
    std::map<int, CardType> seen;  // by position in the records
    for (int row = 0; row < list->itemCount(); ++row) {
        list->MoveTo(row);
        // One step lets the list fill its views for the new row before they are read.
        f.run.Step(1);
        for (const CardInformation* card : hud.gameObject().GetComponentsInChildren<CardInformation>())
            seen[card->index] = card->kind();
    }
    ASSERT_EQ(seen.size(), records.size());
    for (const auto& [index, kind] : seen)
        EXPECT_EQ(kind, records.at(static_cast<size_t>(index)).cardType) << "position " << index;
}

// An element's rectangle in canvas units.
Engine::UiBounds CanvasRect(const Engine::GameObject& o) {
    // The object must have a RectTransform. Two opposite corners are mapped to the canvas, which
    // is enough for a rectangle that is not rotated.
    const auto* rt = o.GetComponent<Engine::RectTransform>();
    const Engine::UiLayout layout = rt->layout();
    return {layout.toCanvas.Apply(layout.rect.min), layout.toCanvas.Apply(layout.rect.max)};
}

// The cards fill the window down to the free-coins offer, and once the video is watched and the
// offer gone, down to the window's bottom; a player's drags reach the last card either way.
TEST(CardCollection, TheListFillsTheWindowDownToTheOfferOrItsBottomAndScrollsToTheEnd) {
    ScreenFixture f(PastTheTutorialAt(22));
    GlobalUI& hud = *GlobalUI::Instance();
    CardCollectionList* list = OpenCollection(f);
    ASSERT_NE(list, nullptr);
    const Engine::GameObject& viewport = list->scroll->viewport->gameObject();
    const Engine::GameObject& window = *hud.panelCollection->GetComponent<HudPanel>()->window;
    const Engine::GameObject& offer = hud.btnAdsMoney->gameObject();
    ASSERT_TRUE(offer.activeInHierarchy());
    // With y growing upwards, the list's bottom edge is its min.y and the offer's top edge is its
    // max.y.
    EXPECT_NEAR(CanvasRect(viewport).min.y, CanvasRect(offer).max.y, 20.0f) << "the list meets the offer";

    // Drags up the list until the last card shows whole: SpiderGwen, locked, for 220 gems.
    auto dragToTheEnd = [&] {
        const glm::vec2 middle = f.world->Get<Engine::UiSystem>().screenSize() * 0.5f;
        // Each drag moves the pointer up by 6 times 40, or 240 units. The moves are fed one per
        // step, so the list sees a continuous drag, and the wait after release lets it come to
        // rest.
        for (int drag = 0; drag < 12; ++drag) {
            f.world->input().FeedPointerDown(middle);
            f.run.Step(1);
            for (int i = 1; i <= 6; ++i) {
                f.world->input().FeedPointerMove(middle + glm::vec2(0.0f, 40.0f * static_cast<float>(i)));
                f.run.Step(1);
            }
            f.world->input().FeedPointerUp(middle + glm::vec2(0.0f, 240.0f));
            f.Wait(0.5);
        }
        for (const CardInformation* card : hud.gameObject().GetComponentsInChildren<CardInformation>()) {
            if (card->kind() != CardType::SpiderGwen) continue;
            const Engine::UiBounds cell = CanvasRect(card->gameObject());
            const Engine::UiBounds view = CanvasRect(viewport);
            EXPECT_GE(cell.min.y, view.min.y - 1.0f) << "the last card is cut off";
            EXPECT_LE(cell.max.y, view.max.y + 1.0f);
            EXPECT_FALSE(card->cardInfo.isUnlock);
            EXPECT_TRUE(Up(card->btnUnlockGem));
            EXPECT_EQ(card->txtGemUnlock->text, "220");
            // Leaving here marks success, so the failure below is reached only when no view shows
            // the last card.
            return;
        }
        ADD_FAILURE() << "the last card is not shown after the drags";
    };
    dragToTheEnd();

    ASSERT_TRUE(f.Press(kAdsMoneyButtonName));
    ASSERT_TRUE(f.mediation.EndVideo());
    f.Wait(0.5);
    ASSERT_FALSE(offer.activeSelf()) << "the offer goes once the video is watched";
    EXPECT_NEAR(CanvasRect(viewport).min.y, CanvasRect(window).min.y, 50.0f) << "down to the bottom";
    // The offer's rectangle can still be measured while it is inactive. The list's lower edge must
    // now lie over 100 units below the top of that place.
    EXPECT_LT(CanvasRect(viewport).min.y, CanvasRect(offer).max.y - 100.0f) << "the offer's place is used";
    // The viewport has changed its height since the first run, so reaching the last card is
    // checked again with the new layout.
    dragToTheEnd();
}

TEST(CardCollection, TheSelectionFollowsItsKindAsTheListRecyclesItsViews) {
    ScreenFixture f(PastTheTutorialAt(25));
    GlobalUI& hud = *GlobalUI::Instance();
    CardCollectionList* list = OpenCollection(f);
    ASSERT_NE(list, nullptr);
    // Unlike CardOf, a missing kind gives null without a failure, because a card scrolled out of
    // view is an expected result here.
    auto find = [&](CardType kind) -> CardInformation* {
        for (CardInformation* c : hud.gameObject().GetComponentsInChildren<CardInformation>())
            if (c->kind() == kind) return c;
        return nullptr;
    };
    CardInformation* shield = find(CardType::Shield);
    ASSERT_NE(shield, nullptr);
    // The first click selects the shield and the second highlights the slots. No slot is filled
    // yet, so the choice is still open while the list scrolls.
    shield->btnCard->Click();
    shield->btnUse->Click();
    // Far down the list the view that showed the shield shows another kind: it is not selected,
    // and a highlighted slot tapped now stores nothing in place of the shield.
    list->MoveTo(list->itemCount() - 2);
    f.run.Step(1);
    EXPECT_EQ(find(CardType::Shield), nullptr);
    EXPECT_EQ(hud.currentCard.Get(), nullptr);
    hud.listSelectedCard.at(0)->gameObject().GetComponent<Engine::Button>()->Click();
    EXPECT_TRUE(Profile::TakeListSelectedCard().empty());
    // Back at the top the shield is selected again, "Use" up, and the slot takes it.
    list->MoveTo(0);
    f.run.Step(1);
    // The view has to be looked up again, since the shield may have come back in a different one.
    shield = find(CardType::Shield);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(hud.currentCard.Get(), shield);
    EXPECT_TRUE(Up(shield->btnUse));
    hud.listSelectedCard.at(0)->gameObject().GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(Profile::TakeInformationSelectedCard(0), CardType::Shield);
    for (const CardInformation* c : hud.gameObject().GetComponentsInChildren<CardInformation>())
        EXPECT_TRUE(c == shield || !Up(c->btnUse)) << Name(c->kind()) << " looks selected too";
}

TEST(CardCollection, AStoredSlotShowsOnTheHomeScreenAtOnceAndIsDealtAtTheStart) {
    ScreenFixture f(PastTheTutorialAt(25));
    GlobalUI& hud = *GlobalUI::Instance();
    // The home screen and the collection each have their own widget for slot 1. Filling the
    // collection's must update the home screen's without closing the panel.
    SelectingCard& display = *f.home().listSlotPickCard.at(1);
    display.gameObject().GetComponent<Engine::Button>()->Click();  // the home slot opens the collection
    f.Wait(0.5);
    ASSERT_TRUE(GlobalUI::PanelShown(hud.panelCollection.Get()));
    CardInformation* sword = nullptr;
    for (CardInformation* c : hud.gameObject().GetComponentsInChildren<CardInformation>())
        if (c->kind() == CardType::Sword) sword = c;
    ASSERT_NE(sword, nullptr);
    sword->btnCard->Click();
    ASSERT_TRUE(Up(sword->btnUse));
    sword->btnUse->Click();
    hud.listSelectedCard.at(1)->gameObject().GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(Profile::TakeInformationSelectedCard(1), CardType::Sword);
    EXPECT_EQ(display.currentCardType, CardType::Sword) << "at once";
    EXPECT_EQ(display.imgSelectedCard->sprite, ScreenParts::CardSprite(CardType::Sword));
    EXPECT_TRUE(Up(Engine::Ref<Engine::GameObject>(&display.imgSelectedCard->gameObject())));

    hud.CloseCollection();
    f.Wait(0.5);
    // Entering the running state deals the start cards, and two steps let the hand fill.
    GameController::Instance()->ChangeState(GameState::Running);
    f.run.Step(2);
    // Counting the swords, not just finding one, also catches a start card that is dealt twice.
    int swords = 0;
    for (const Card* card : f.runner().listCard)
        swords += card->cardType == CardType::Sword;
    EXPECT_EQ(swords, 1) << "the start card is in the hand";
}

TEST(CardCollection, TheLevel21TutorialWalksCardUseSlotAndClose) {
    ScreenFixture f([] {
        Profile::SetLevel(21);
        Profile::SetIsTutorialDailyMission(true);  // done at level 8: its callout is not in the way
    });
    GlobalUI& hud = *GlobalUI::Instance();
    auto* tutorial = f.home().panelTutorialSelectCard->GetComponent<TutorialSelectCard>();
    ASSERT_NE(tutorial, nullptr);
    // The steps open one after another: before the card is pressed, neither "Use" nor the closing
    // button can be.
    EXPECT_FALSE(f.Pressable(kTutorialUseButtonName));
    EXPECT_FALSE(f.Pressable(kSelectCardConfirmButtonName));
    EXPECT_FALSE(hud.btnOpenCollection->gameObject().activeSelf());

    ASSERT_TRUE(f.Press(kTutorialCardButtonName));
    EXPECT_FALSE(Up(tutorial->handCard));
    ASSERT_TRUE(f.Press(kTutorialUseButtonName));
    EXPECT_FALSE(Up(tutorial->card));
    EXPECT_TRUE(tutorial->btnSlot->gameObject().GetComponent<CardSelectedInfo>()->canInteract);
    // Pressing "Use" makes the slot accept a card but does not yet allow closing. The slot has to
    // be filled first.
    EXPECT_FALSE(f.Pressable(kSelectCardConfirmButtonName));
    ASSERT_TRUE(f.Press(kTutorialSlotButtonName));
    EXPECT_EQ(tutorial->imgOg->sprite, tutorial->imgCardFirst);
    EXPECT_FALSE(Up(tutorial->handUse));
    EXPECT_FALSE(Profile::IsTutorialSelectCard()) << "not before the close";
    // The runner stays held until the tutorial is closed, even though its last card step is done.
    EXPECT_FALSE(f.runner().canMove);

    // Closing does the rest in one go: it records the tutorial as seen, swaps its panel for the
    // start cards, frees the runner and brings back the collection button.
    ASSERT_TRUE(f.Press(kSelectCardConfirmButtonName));
    EXPECT_TRUE(Profile::IsTutorialSelectCard());
    EXPECT_FALSE(Up(f.home().panelTutorialSelectCard));
    EXPECT_TRUE(Up(f.home().panelSelectCardStart));
    EXPECT_TRUE(f.runner().canMove);
    EXPECT_TRUE(hud.btnOpenCollection->gameObject().activeSelf());
    // The tutorial stores nothing itself: the slots show the default cards the HUD stored.
    const CardType defaults[] = {CardType::PlusN, CardType::Evolve, CardType::IronArmor};
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(Profile::TakeInformationSelectedCard(id), defaults[id]);
        EXPECT_EQ(f.home().listSlotPickCard.at(static_cast<size_t>(id))->currentCardType, defaults[id]);
    }
}

}  // namespace
}  // namespace Kestrune
