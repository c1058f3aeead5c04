// The card collection and the start cards. Each card of the collection panel (CardInformation)
// shows one kind of the tuning record's collectionCard: locked (with the level, coins or gems
// that unlock it) or unlocked with its level 1 to 5 ("MAX"), the level-up offer when selected,
// and "use" (free, or after a rewarded video) which highlights the start-card slots
// (CardSelectedInfo) until one is tapped and stores the card there. The home screen shows the
// stored start cards (SelectingCard), and level 21 walks the player through choosing one
// (TutorialSelectCard). The panel's cards are rows of a recycling list (CardRow in
// CardCollectionList), so a card view is re-shown for another kind as the list scrolls.
#pragma once

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/ui_image.h"
#include "framework/optimized_scroll_item.h"
#include "framework/optimized_scroll_view.h"
#include "framework/profile.h"
#include "model/data_config.h"

namespace Kestrune {

namespace Engine {
class Animator;
class UiBuilder;
class Button;
class GameObject;
class Text;
}  // namespace Engine

class GlobalUI;
class HomeUI;

inline constexpr int kCardMaxLevel = 5;

// What the collection charges, always the price it shows: the unlock price (coins or gems) is
// the whole part of `cost` x 2; levelling up from level L (1 to 4) costs (whole part of `cost`)
// x (1 + 0.25 (L - 1)), whole part: 100, 125, 150, 175 for cost 100.
int UnlockPrice(const CardData& card);
int LevelUpPrice(const CardData& card, int level);
// The army-size cards have no levels: they always read "MAX".
bool HasNoLevels(CardType kind);
// The tuning record the collection reads: the runner's, else the one installed.
const DataConfig* CollectionConfig();

// Object names of the collection's buttons (tests and the bot press them by name or find them).
inline constexpr const char* kCardButtonName = "Card";
inline constexpr const char* kUnlockButtonName = "Unlock";
inline constexpr const char* kUnlockGemButtonName = "UnlockGem";
inline constexpr const char* kLevelUpButtonName = "LevelUp";
inline constexpr const char* kUseButtonName = "Use";
inline constexpr const char* kUseAdButtonName = "UseAd";
inline constexpr const char* kTutorialCardButtonName = "TutorialCard";
inline constexpr const char* kTutorialUseButtonName = "TutorialUse";
inline constexpr const char* kTutorialSlotButtonName = "TutorialSlot";

class CardInformation final : public Engine::Component {
public:
    using MethodUnlock = Kestrune::MethodUnlock;
    enum class MethodBuy : int32_t { Money = 0, Gem = 1 };

    int index = 0;  // position of this card's record in collectionCard
    Engine::Ref<Engine::UiImage> imgCard;
    Engine::Ref<Engine::UiImage> imgBg;          // the card's background, tinted bgOn or bgOff
    Engine::Colour bgOn{}, bgOff{};              // selected, not selected
    Engine::Ref<Engine::GameObject> imgArrowUp;  // the can-level-up mark
    Engine::Ref<Engine::Button> btnCard;         // the card's own control: SelectCard
    Engine::Ref<Engine::Button> btnUnlock, btnUnlockGem, btnLvUp, btnUse, btnUseAd;
    Engine::Ref<Engine::Text> txtMoneyUnlock, txtGemUnlock, txtNextLv, txtMoneyLvUpClicked;
    Engine::Ref<Engine::Text> txtCondition, txtLevel;
    Engine::Ref<Engine::GameObject> objConditionLv, objConditionAds, objConditionMoney, objConditionGem;
    Engine::Ref<Engine::GameObject> objInfoCard, objInfoLvUp;
    Profile::CardInformation cardInfo;
    std::vector<Engine::Ref<Engine::GameObject>> listVfxOutline;  // one per card level 1 to 5
    MethodUnlock methodUnlock = MethodUnlock::None;
    // Parts of the layout the rules leave to the screen: the lock over a locked face and the five
    // level pips (the level is never told by colour alone).
    Engine::Ref<Engine::GameObject> imgLock;
    std::vector<Engine::Ref<Engine::UiImage>> listPip;

    void SelectCard();
    void OnSelectedCard();
    void OnUnselectedCard();
    void CheckCanBuy();
    void CheckCanUnlock();
    void UpLevelCard();
    void UnlockCard();
    void UnlockCardByGem();
    void UseCard();
    void UseCardAd();
    void ChangeOutline(int index);

    CardType kind() const { return cardInfo.cardType; }
    const CardData* cardData() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowCard();
    void Unlock(bool byGem);
    void ShowPips(int level);
    bool wired_ = false;
};

class CardSelectedInfo final : public Engine::Component {
public:
    int id = 0;  // the slot number 0, 1, 2
    CardType currentCardType = CardType::PlusN;
    Engine::Ref<Engine::UiImage> imgSelectedCard;
    Engine::Ref<Engine::GameObject> imgSelectableOutline;  // shown while the slot accepts a card
    bool canInteract = false;
    Engine::Ref<Engine::Animator> animator;  // triggers "shake" and "none"

    void HighlightCardSlot();
    void RemoveHighlight();
    // The slot's action: stores the selected card here while the slot is highlighted.
    void SaveSelectedCardData();
    void SetupSelectedCard();
};

class SelectingCard final : public Engine::Component {
public:
    int id = 0;
    CardType currentCardType = CardType::PlusN;
    Engine::Ref<Engine::UiImage> imgSelectedCard;
    bool isTutorial = false;  // a demonstration display, not filled from the profile

    void Start() override;
    void OpenCollection();
    void SetupSelectedCard();
};

class TutorialSelectCard final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> card, slot, close, handCard, handUse, imgOutline;
    Engine::Ref<Engine::Button> btnUseTutorial, btnSlot, btnCard, btnClose;
    Engine::Ref<Engine::UiImage> imgCard, imgOg;
    Engine::Sprite imgCardFirst;
    Engine::Ref<Engine::Text> txtHint;  // what to tap next (the screen's own)

    void Awake() override;
    void ChangeToButtonUse();
    void ChangeToSlotCard();
    void ChangeToClose();
    void CloseTutorial();
};

// One row of the collection's list: a few card views, showing cards row * size .. + size - 1.
class CardRow final : public OptimizedScrollItem {
public:
    std::vector<Engine::Ref<CardInformation>> cards;

    CardRow() = default;
    CardRow(const CardRow&) = default;
    void OnVisible(int index) override;
};

// The collection's list: every card of collectionCard, a few to a row; it remembers the kind
// selected so that the selection follows the kind, not the recycled view. Its scroll area fills
// its parent below `topInset` and down to the parent's bottom, or, while `bottomOffer` (an
// element beside the parent in the same window) shows, down to `offerGap` above that offer's top;
// when the offer comes or goes the list refits and keeps its place.
class CardCollectionList final : public OptimizedScrollViewY {
public:
    int cardsPerRow = 3;
    std::optional<CardType> selectedKind;
    float topInset = 0.0f;  // canvas units kept free above the list in its parent
    Engine::Ref<Engine::GameObject> bottomOffer;
    float offerGap = 0.0f;  // canvas units between the list and the offer

    CardCollectionList() = default;
    CardCollectionList(const CardCollectionList&) = default;
    void Start() override;
    void Update() override;
    // Sets the scroll area's rectangle for the offer shown or not.
    void FitViewport(bool offerShown);

private:
    bool offerShown() const;
    std::optional<bool> fittedToOffer_;
    bool started_ = false;
};

// The collection's slots and cards in the HUD's collection content (the list stops above the
// HUD's free-coins offer while it shows, so build the offer first); the level-21 tutorial panel
// of the home screen (switched off until shown).
void BuildCardCollection(Engine::UiBuilder& content, GlobalUI& hud);
void BuildTutorialSelectCard(Engine::UiBuilder& ui, HomeUI& home);

}  // namespace Kestrune
