// The collection's behaviour: a card shown from the profile, its unlock and level-up offers and
// their payments, selection, "use" and the start-card slots, the home screen's displays of the
// start cards and the level-21 tutorial. The layout is card_collection_layout.cpp.
#include "screens/card_collection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/utility.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "monetisation/ads.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"
#include "screens/ref_controls.h"
#include "screens/screen_parts.h"

namespace Kestrune {

namespace {

using namespace ScreenParts;  // Show, SetText, SetInteractable, OnClick and the shared parts

// The picture of a kind: its record's avatar, else the painted face of the kind.
Engine::Sprite KindSprite(CardType kind) {
    // A missing config, a missing record and an avatar without a named sprite all end in the same
    // test: an empty sprite name selects the painted face.
    const DataConfig* config = CollectionConfig();
    const CardData* data = config ? config->FindCardData(kind) : nullptr;
    Engine::Sprite sprite = data ? ScreenParts::AvatarSprite(data->avatar) : Engine::Sprite{};
    return sprite.name.empty() ? ScreenParts::CardSprite(kind) : sprite;
}

// Also switches the image's object on, so a picture hidden earlier comes back with its new sprite.
void ShowKind(const Engine::Ref<Engine::UiImage>& image, CardType kind) {
    if (Engine::UiImage* img = image.Get()) {
        img->sprite = KindSprite(kind);
        img->gameObject().SetActive(true);
    }
}

std::string LevelText(int level) {
    return "lvl " + std::to_string(level);
}

// Refreshes the start-card displays of the home screen.
void RefreshHomeSlots() {
    // The displays read the profile again, so call this after the profile has been written.
    // Without a home screen it does nothing.
    if (HomeUI* home = HomeUI::Instance()) {
        for (const Engine::Ref<SelectingCard>& display : home->listSlotPickCard)
            if (SelectingCard* d = display.Get()) d->SetupSelectedCard();
    }
}

}  // namespace

// The fraction is cut before doubling: a cost of 12.9 gives 24, not 25. The same figure serves as
// a price in coins or in gems, depending on the card's unlock method.
int UnlockPrice(const CardData& card) {
    return static_cast<int>(std::trunc(card.cost)) * 2;
}

// `level` is the level the card has now, not the one being bought. Each level adds a quarter of
// the whole cost, and the result is cut again: a cost of 50 gives 50 at level 1, 62 (from 62.5) at
// level 2 and 75 at level 3.
int LevelUpPrice(const CardData& card, int level) {
    const double base = std::trunc(card.cost);
    return static_cast<int>(std::trunc(base * (1.0 + 0.25 * (level - 1))));
}

// Cards of these kinds read "MAX" once unlocked, show no pips and are refused by UpLevelCard,
// whatever level the profile holds.
bool HasNoLevels(CardType kind) {
    return kind == CardType::PlusN || kind == CardType::xN;
}

// The runner's own config wins over the installed one. The result points into the holder and is
// null when neither exists, so callers have to test it.
const DataConfig* CollectionConfig() {
    const PlayerController* runner = PlayerController::Instance();
    const DataConfigSO* holder =
        runner && runner->dataConfig ? runner->dataConfig : DataConfigHolder::Installed();
    return holder ? &holder->DataConfig : nullptr;
}

// ---------------------------------------------------------------- CardInformation

const CardData* CardInformation::cardData() const {
    // Looked up afresh on each call, by the kind that ShowCard last stored. Null without a config
    // or a record.
    const DataConfig* config = CollectionConfig();
    return config ? config->FindCardData(kind()) : nullptr;
}

void CardInformation::Awake() {
    // A second Awake would add the handlers again, and one tap would then run a payment twice.
    if (wired_) return;
    wired_ = true;
    OnClick(btnCard, this, &CardInformation::SelectCard);
    OnClick(btnUnlock, this, &CardInformation::UnlockCard);
    OnClick(btnUnlockGem, this, &CardInformation::UnlockCardByGem);
    OnClick(btnLvUp, this, &CardInformation::UpLevelCard);
    OnClick(btnUse, this, &CardInformation::UseCard);
    OnClick(btnUseAd, this, &CardInformation::UseCardAd);
}

// Enabling is what redraws a card: CardRow::OnVisible sets a new index while the card is off and
// relies on this call to show it.
void CardInformation::OnEnable() {
    ShowCard();
}

// ShowCard and its helpers mostly switch panels on, so a reused card must drop the offers of its
// previous kind here, or they would stay beside those of the next one.
void CardInformation::OnDisable() {
    for (const auto* part : {&objConditionLv, &objConditionAds, &objConditionMoney, &objConditionGem,
                             &objInfoCard, &objInfoLvUp})
        Show(*part, false);
}

// Redraws the whole card from `index` and the profile. An index outside the collection leaves
// everything as it was. The steps build on each other: the kind and level are stored in cardInfo
// first, because the helpers below read them from there.
void CardInformation::ShowCard() {
    const DataConfig* config = CollectionConfig();
    if (config == nullptr || index < 0 || static_cast<size_t>(index) >= config->collectionCard.size()) return;
    // 1. The kind at this position and its state in the profile.
    const CardType type = config->collectionCard[static_cast<size_t>(index)].cardType;
    bool unlock = false;
    int level = 1;
    Profile::TakeDataCharacter(type, unlock, level);
    cardInfo.isUnlock = unlock;
    cardInfo.currentLevel = level;
    cardInfo.cardType = type;
    // 2. The kind's record (the first of its kind).
    const CardData* data = config->FindCardData(type);
    if (data == nullptr) return;
    // Kept in a field because CheckCanUnlock picks its offer by it, also when Unlock calls it
    // later.
    methodUnlock = data->methodUnlock;
    ShowKind(imgCard, type);
    // 3. The player's level unlocks it, whatever else could.
    if (Profile::Level() >= data->levelRequired) {
        // Written back with the level just read, so unlocking by player level doesn't reset a
        // card's progress. The comparison includes equality: a card requiring level 5 opens at
        // level 5.
        Profile::SaveDataCard(type, true, level);
        cardInfo.isUnlock = true;
    }
    // Back to the unselected look. If this card is the selected one, OnSelectedCard at the end
    // puts the right button and background on again.
    Show(btnUse, false);
    Show(btnUseAd, false);
    Show(imgLock, !cardInfo.isUnlock);
    if (Engine::UiImage* bg = imgBg.Get()) bg->colour = bgOff;
    // Only the tap that selects the card is blocked while it is locked; the unlock offers have
    // buttons of their own.
    SetInteractable(btnCard, cardInfo.isUnlock);
    if (cardInfo.isUnlock) {
        // 4. Its level.
        if (level >= kCardMaxLevel) {
            SetText(txtLevel, "MAX");
            Show(imgArrowUp, false);
            Show(objInfoCard, true);
            ChangeOutline(kCardMaxLevel);
            ShowPips(kCardMaxLevel);
        } else {
            ChangeOutline(level);
            CheckCanBuy();
        }
    } else {
        // 5. Its unlock offer.
        ChangeOutline(0);
        Show(imgArrowUp, false);
        CheckCanUnlock();
    }
    // The selection follows the kind: a recycled view takes it up or gives it away.
    CardCollectionList* list = gameObject().GetComponentInParent<CardCollectionList>();
    GlobalUI* hud = GlobalUI::Instance();
    if (list == nullptr || hud == nullptr) return;
    // Selection is remembered as a kind in the list, since views are reused while scrolling. If
    // the view showing kind A is reused for B, it clears currentCard; the view that next shows A
    // claims it.
    if (cardInfo.isUnlock && list->selectedKind == type) {
        hud->currentCard = this;
        OnSelectedCard();
    } else if (hud->currentCard.Get() == this) {
        // Reached only when this view holds the selection, so a view that has already taken it
        // over is left alone.
        hud->currentCard = nullptr;
    }
}

// The first `level` pips are lit: at level 3, pips 0 to 2 are white and the rest are dimmed. Kinds
// without levels have their pips hidden.
void CardInformation::ShowPips(int level) {
    const bool levelled = !HasNoLevels(kind());
    for (size_t i = 0; i < listPip.size(); ++i) {
        Engine::UiImage* pip = listPip[i].Get();
        if (pip == nullptr) continue;
        pip->gameObject().SetActive(levelled);
        pip->colour = static_cast<int>(i) < level ? Engine::Colour{1, 1, 1, 1}
                                                  : Engine::Colour{0.3f, 0.3f, 0.3f, 0.45f};
    }
}

// Buys nothing: it refreshes the pips, the level text and the arrow that tells whether the next
// level is affordable.
void CardInformation::CheckCanBuy() {
    const int level = cardInfo.currentLevel;
    ShowPips(level);
    // This return skips showing objInfoCard. The callers that can arrive with a card at the last
    // level switch that panel on themselves.
    if (level >= kCardMaxLevel) {
        SetText(txtLevel, "MAX");
        Show(imgArrowUp, false);
        return;
    }
    const CardData* data = cardData();
    // Having exactly the price is enough: with a cost of 50 at level 2 the arrow shows at 62 coins
    // and not at 61. OnSelectedCard draws the same line for its offer.
    Show(imgArrowUp, data != nullptr && LevelUpPrice(*data, level) <= Profile::CoinAmount());
    SetText(txtLevel, LevelText(level));
    // Overrides the arrow and text set just above, so this block must stay after them.
    if (HasNoLevels(kind())) {
        Show(imgArrowUp, false);
        SetText(txtLevel, "MAX");
    }
    Show(objInfoCard, true);
}

// Fills and shows the one panel that belongs to the card's unlock method. Unlock also calls it
// when the balance has become too small, to switch the buy button off.
void CardInformation::CheckCanUnlock() {
    const CardData* data = cardData();
    if (data == nullptr) return;
    switch (methodUnlock) {
        case MethodUnlock::None:
            break;
        case MethodUnlock::Level:
            Show(objConditionLv, true);
            SetText(txtCondition, "Unlock at level " + std::to_string(data->levelRequired));
            SetInteractable(btnCard, false);
            break;
        case MethodUnlock::Money:
            // An unaffordable price is still displayed; only the button is disabled.
            SetInteractable(btnUnlock, Profile::CoinAmount() >= UnlockPrice(*data));
            SetText(txtMoneyUnlock, Utility::Convert(UnlockPrice(*data)));
            Show(objConditionMoney, true);
            break;
        case MethodUnlock::Gem:
            SetInteractable(btnUnlockGem, Profile::GemAmount() >= UnlockPrice(*data));
            SetText(txtGemUnlock, Utility::Convert(UnlockPrice(*data)));
            Show(objConditionGem, true);
            break;
    }
}

// The previous card is reset before currentCard moves on, because afterwards there would be no
// reference to it. Tapping the selected card again skips that reset and just redraws it.
void CardInformation::SelectCard() {
    if (!cardInfo.isUnlock) return;
    GlobalUI* hud = GlobalUI::Instance();
    if (hud == nullptr) return;
    CardInformation* previous = hud->currentCard.Get();
    if (previous != nullptr && previous != this) previous->OnUnselectedCard();
    hud->currentCard = this;
    // The list keeps the kind so that ShowCard can restore the selection after this view has been
    // reused for another card.
    if (CardCollectionList* list = gameObject().GetComponentInParent<CardCollectionList>())
        list->selectedKind = kind();
    OnSelectedCard();
}

// CheckCanBuy brings back the arrow and level text, which the level-up offer may have changed.
void CardInformation::OnUnselectedCard() {
    if (Engine::UiImage* bg = imgBg.Get()) bg->colour = bgOff;
    CheckCanBuy();
    Show(objInfoLvUp, false);
    Show(objInfoCard, true);
    Show(btnUse, false);
    Show(btnUseAd, false);
}

// Draws the selected state and can be called repeatedly: SelectCard, ShowCard and UpLevelCard all
// use it, the last one to refresh the offer after a payment. It changes neither the profile nor
// currentCard.
void CardInformation::OnSelectedCard() {
    // 1. The selection and the form of "use".
    if (Engine::UiImage* bg = imgBg.Get()) bg->colour = bgOn;
    const CardData* data = cardData();
    const bool byVideo = data != nullptr && data->adUsing;
    // Exactly one of the two buttons shows. A card without a record gets the plain one.
    Show(btnUseAd, byVideo);
    Show(btnUse, !byVideo);
    const int level = cardInfo.currentLevel;
    // 2. No levels, 3. the last level, 4. not affordable: the card's information stays.
    const bool noOffer = HasNoLevels(kind()) || level >= kCardMaxLevel || data == nullptr ||
                         Profile::CoinAmount() < LevelUpPrice(*data, level);
    if (noOffer) {
        // Too few coins also leads here, but then the real level stays on the card; "MAX" is only
        // for cards that can't rise further.
        if (HasNoLevels(kind()) || level >= kCardMaxLevel) {
            SetText(txtLevel, "MAX");
            Show(imgArrowUp, false);
        }
        Show(objInfoLvUp, false);
        Show(objInfoCard, true);
        return;
    }
    // 5. The level-up offer.
    SetText(txtMoneyLvUpClicked, Utility::Convert(LevelUpPrice(*data, level)));
    if (level == kCardMaxLevel - 1) {
        SetText(txtNextLv, std::to_string(level) + " > Max");
    } else {
        // At level 2 this reads "2 > 3"; the step into the last level is worded "Max" instead.
        SetText(txtNextLv, std::to_string(level) + " > " + std::to_string(level + 1));
        Show(imgArrowUp, false);
    }
    SetInteractable(btnLvUp, true);
    Show(objInfoCard, false);
    Show(objInfoLvUp, true);
}

// Checks, stores the new level, charges the coins, then redraws. The redraw comes last because it
// judges the next offer by the remaining balance and the raised level.
void CardInformation::UpLevelCard() {
    const CardData* data = cardData();
    const int level = cardInfo.currentLevel;
    // The offer was drawn for an earlier balance: what is paid is checked now.
    if (data == nullptr || HasNoLevels(kind()) || level >= kCardMaxLevel ||
        Profile::CoinAmount() < LevelUpPrice(*data, level)) {
        // Redraws instead of paying, so an offer that is no longer affordable disappears.
        OnSelectedCard();
        return;
    }
    // `level` is a copy of the old level, so the price stays that of the step being bought: a cost
    // of 50 at level 1 takes 50 coins and stores level 2.
    const int price = LevelUpPrice(*data, level);
    cardInfo.currentLevel = std::min(level + 1, kCardMaxLevel);
    SetText(txtLevel, LevelText(cardInfo.currentLevel));
    Profile::SaveDataCard(kind(), true, cardInfo.currentLevel);
    Profile::AddCoinAmount(-static_cast<int64_t>(price));
    GlobalUI* hud = GlobalUI::Instance();
    // The HUD only displays the change; without one the level and the payment are stored all the
    // same.
    if (hud != nullptr) hud->UpdateMoney(true);
    ChangeOutline(cardInfo.currentLevel);
    ShowPips(cardInfo.currentLevel);
    // Replaces the offer with the one for the new level, or with "MAX" when that was the last.
    OnSelectedCard();
    if (hud != nullptr) hud->CheckCanUpgrade();
}

void CardInformation::UnlockCard() {
    Unlock(false);
}

void CardInformation::UnlockCardByGem() {
    Unlock(true);
}

// One path for both currencies; `byGem` picks the balance that is checked, the panel that is
// hidden and the amount that is reduced.
void CardInformation::Unlock(bool byGem) {
    const CardData* data = cardData();
    // A second tap after a successful unlock stops here and isn't charged.
    if (data == nullptr || cardInfo.isUnlock) return;
    const int price = UnlockPrice(*data);
    // The offer was drawn for an earlier balance: what is paid is checked now.
    if ((byGem ? Profile::GemAmount() : Profile::CoinAmount()) < price) {
        CheckCanUnlock();
        return;
    }
    // The level stored is the one ShowCard read from the profile, so unlocking doesn't change it.
    Profile::SaveDataCard(kind(), true, cardInfo.currentLevel);
    // Must be set before SelectCard below, which ignores locked cards.
    cardInfo.isUnlock = true;
    Show(byGem ? objConditionGem : objConditionMoney, false);
    Show(objInfoCard, true);
    Show(imgLock, false);
    SetInteractable(btnCard, true);
    GlobalUI* hud = GlobalUI::Instance();
    if (byGem) {
        Profile::AddGemAmount(-static_cast<int64_t>(price));
        if (hud != nullptr) hud->UpdateGem(true);
    } else {
        Profile::AddCoinAmount(-static_cast<int64_t>(price));
        if (hud != nullptr) hud->UpdateMoney(true);
    }
    ChangeOutline(cardInfo.currentLevel);
    // Comes after the charge, so the arrow reflects what is left: with a cost of 50 and 120 coins,
    // unlocking takes 100 and the remaining 20 don't reach the level-up price of 50.
    CheckCanBuy();
    if (hud != nullptr) hud->CheckCanUpgrade();
    // A newly unlocked card becomes the selected one, which also offers its "use" button at once.
    SelectCard();
}

// Stores nothing yet. It opens the slots for a tap, and CardSelectedInfo::SaveSelectedCardData
// then puts the current card into the slot tapped.
void CardInformation::UseCard() {
    if (GlobalUI* hud = GlobalUI::Instance()) {
        for (const Engine::Ref<CardSelectedInfo>& slot : hud->listSelectedCard)
            if (CardSelectedInfo* s = slot.Get()) s->HighlightCardSlot();
    }
}

void CardInformation::UseCardAd() {
    // The video ends later, when this view may be gone, so the callback holds a Ref and tests it.
    // Any state other than Watched leaves the slots closed.
    Engine::Ref<CardInformation> self = this;
    Ads::ShowRewardedVideo("UsingCard", [self](RewardedVideoState state) {
        if (state != RewardedVideoState::Watched) return;
        if (CardInformation* card = self.Get()) card->UseCard();
    });
}

// Outlines are stored from level 1 at position 0, so level 3 shows entry 2. Level 0, used for
// locked cards, and levels past the list show none.
void CardInformation::ChangeOutline(int level) {
    for (const Engine::Ref<Engine::GameObject>& outline : listVfxOutline)
        Show(outline, false);
    if (level >= 1 && static_cast<size_t>(level) <= listVfxOutline.size())
        Show(listVfxOutline[static_cast<size_t>(level - 1)], true);
}

// ---------------------------------------------------------------- the slots

void CardSelectedInfo::HighlightCardSlot() {
    if (Engine::Animator* anim = animator.Get()) anim->SetTrigger("shake");
    Show(imgSelectableOutline, true);
    // This flag is what lets SaveSelectedCardData accept a tap; a slot that isn't highlighted
    // ignores it.
    canInteract = true;
}

void CardSelectedInfo::RemoveHighlight() {
    Show(imgSelectableOutline, false);
    if (Engine::Animator* anim = animator.Get()) anim->SetTrigger("none");
    canInteract = false;
}

// Stores the selected card in this slot. The card is read from the HUD at the moment of the tap,
// so changing the selection while the slots are highlighted changes what is stored.
void CardSelectedInfo::SaveSelectedCardData() {
    GlobalUI* hud = GlobalUI::Instance();
    const CardInformation* selected = hud ? hud->currentCard.Get() : nullptr;
    // Also covers a missing HUD, since `selected` is null then; that is why `hud` can be used
    // below without another test.
    if (!canInteract || selected == nullptr) return;
    currentCardType = selected->kind();
    Profile::SaveInformationSelectedCard(id, currentCardType);
    ShowKind(imgSelectedCard, currentCardType);
    // All slots close, not just this one, so one press of "use" fills one slot.
    for (const Engine::Ref<CardSelectedInfo>& slot : hud->listSelectedCard)
        if (CardSelectedInfo* s = slot.Get()) s->RemoveHighlight();
    // Has to follow the save above, as the home displays take their card from the profile.
    RefreshHomeSlots();
}

void CardSelectedInfo::SetupSelectedCard() {
    currentCardType = Profile::TakeInformationSelectedCard(id);
    ShowKind(imgSelectedCard, currentCardType);
}

void SelectingCard::Start() {
    if (Engine::Button* button = gameObject().GetComponent<Engine::Button>()) {
        // The listener holds a Ref rather than `this`, so a click after the component has gone
        // does nothing.
        Engine::Ref<SelectingCard> self = this;
        button->onClick.AddListener([self] {
            if (SelectingCard* s = self.Get()) s->OpenCollection();
        });
    }
    if (!isTutorial) SetupSelectedCard();
}

void SelectingCard::SetupSelectedCard() {
    // With no start cards stored yet the display keeps its present picture. CloseTutorial
    // refreshes the displays later for this case.
    if (Profile::TakeListSelectedCard().empty()) return;
    currentCardType = Profile::TakeInformationSelectedCard(id);
    ShowKind(imgSelectedCard, currentCardType);
}

// Opens either the collection or the tutorial, then loads the HUD's slots from the profile in both
// cases.
void SelectingCard::OpenCollection() {
    GlobalUI* hud = GlobalUI::Instance();
    if (hud == nullptr) return;
    // The flag is true once the tutorial has been completed: CloseTutorial sets it. Until then a
    // tap brings up the tutorial panel, the HUD's if it has one, else the home screen's.
    if (Profile::IsTutorialSelectCard()) {
        hud->OpenCollection();
    } else {
        Engine::GameObject* tutorial = hud->panelTutorialSelectCard.Get();
        if (tutorial == nullptr && HomeUI::Instance() != nullptr)
            tutorial = HomeUI::Instance()->panelTutorialSelectCard.Get();
        if (tutorial != nullptr) tutorial->SetActive(true);
    }
    if (!Profile::TakeListSelectedCard().empty()) {
        for (const Engine::Ref<CardSelectedInfo>& slot : hud->listSelectedCard)
            if (CardSelectedInfo* s = slot.Get()) s->SetupSelectedCard();
    }
}

// ---------------------------------------------------------------- the tutorial

void TutorialSelectCard::Awake() {
    Show(slot, false);
    Show(btnUseTutorial, false);
    Show(close, false);
    // The handlers form a chain, each step revealing the button for the next: card, "use", slot,
    // close. The later buttons start hidden above, which keeps the order.
    OnClick(btnCard, this, &TutorialSelectCard::ChangeToButtonUse);
    OnClick(btnUseTutorial, this, &TutorialSelectCard::ChangeToSlotCard);
    OnClick(btnSlot, this, &TutorialSelectCard::ChangeToClose);
    OnClick(btnClose, this, &TutorialSelectCard::CloseTutorial);
}

void TutorialSelectCard::ChangeToButtonUse() {
    if (Engine::UiImage* img = imgCard.Get()) img->gameObject().SetActive(false);
    Show(handCard, false);
    Show(btnUseTutorial, true);
    SetText(txtHint, "Tap \"Use\" to take this card into every battle.");
}

void TutorialSelectCard::ChangeToSlotCard() {
    Show(card, false);
    Show(slot, true);
    if (Engine::Button* b = btnSlot.Get()) {
        // The slot must be highlighted before it is tapped, or its own save would refuse the card.
        if (auto* info = b->gameObject().GetComponent<CardSelectedInfo>()) info->HighlightCardSlot();
    }
    SetText(txtHint, "Tap a start slot: its card is in your hand when the run begins.");
}

// Only changes the picture and the hint; this step itself writes nothing to the profile.
void TutorialSelectCard::ChangeToClose() {
    Show(close, true);
    if (Engine::UiImage* og = imgOg.Get()) {
        og->sprite = imgCardFirst;
        og->gameObject().SetActive(true);
    }
    Show(imgOutline, false);
    Show(handUse, false);
    SetText(txtHint, "Done! Change your start cards in the collection at any time.");
}

// Ends the tutorial: swaps the home panels, records completion, lets the runner move and hides
// itself last.
void TutorialSelectCard::CloseTutorial() {
    if (HomeUI* home = HomeUI::Instance()) {
        Show(home->panelTutorialSelectCard, false);
        Show(home->panelSelectCardStart, true);
    }
    // Recorded before the HUD is told, so whatever reads the flag from there on finds the tutorial
    // finished.
    Profile::SetIsTutorialSelectCard(true);
    if (GlobalUI* hud = GlobalUI::Instance()) hud->OnFinishTutorialSelectCard();
    if (PlayerController* runner = PlayerController::Instance()) runner->canMove = true;
    RefreshHomeSlots();  // the HUD may have stored the default cards after the displays started
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- the list

void CardRow::OnVisible(int index) {
    const DataConfig* config = CollectionConfig();
    const int count = config ? static_cast<int>(config->collectionCard.size()) : 0;
    // The row's width is the number of views it holds, and the index arithmetic below depends on
    // that.
    const int perRow = static_cast<int>(cards.size());
    for (int j = 0; j < perRow; ++j) {
        CardInformation* card = cards[static_cast<size_t>(j)].Get();
        if (card == nullptr) continue;
        // With 3 cards per row, row 2 covers positions 6, 7 and 8. In a collection of 8 the last
        // of them is out of range and its view stays off.
        const int shown = index * perRow + j;
        // Off and on again: the card is hidden from its last kind and shown for its new one.
        card->gameObject().SetActive(false);
        // Must stand between the two switches: enabling the card runs ShowCard, which reads this
        // index.
        card->index = shown;
        card->gameObject().SetActive(shown < count);
    }
}

namespace {

// An element's rectangle in its parent's space from the anchors and sizes alone, so it holds while
// a popping window is scaled to nothing.
Engine::UiBounds PlacedInParent(const Engine::RectTransform& r) {
    const Engine::RectTransform* parent = r.parentRect();
    const Engine::UiBounds outer = parent ? parent->rect() : Engine::UiBounds{};
    const glm::vec2 outerSize = outer.size();
    // The anchors give a share of the parent and sizeDelta the difference. In a parent 1000 wide
    // starting at 0, anchors 0 to 1 and a delta of -100 give 900; with a centred pivot and no
    // offset the element spans 50 to 950.
    const glm::vec2 size = outerSize * (r.anchorMax - r.anchorMin) + r.sizeDelta;
    const glm::vec2 pivot =
        outer.min + outerSize * (r.anchorMin + (r.anchorMax - r.anchorMin) * r.pivot) + r.anchoredPosition();
    return {pivot - size * r.pivot, pivot + size * (glm::vec2(1.0f) - r.pivot)};
}

}  // namespace

// False without an offer object, in which case the list uses the full height below its top inset.
bool CardCollectionList::offerShown() const {
    const Engine::GameObject* offer = bottomOffer.Get();
    return offer != nullptr && offer->activeSelf();
}

// Sizes the list's viewport to leave room for the top inset and, if shown, the offer at the
// bottom. It doesn't rebuild the rows, so callers run Init afterwards.
void CardCollectionList::FitViewport(bool shown) {
    auto* area = gameObject().GetComponent<Engine::RectTransform>();
    if (area == nullptr) return;
    float bottom = 0.0f;  // inset from the parent's bottom edge
    const Engine::GameObject* offer = bottomOffer.Get();
    const Engine::RectTransform* parent = area->parentRect();
    const auto* offerRect = offer ? offer->GetComponent<Engine::RectTransform>() : nullptr;
    // The offer has to share a parent with the list's own parent. Otherwise the two rectangles
    // would be in different spaces and couldn't be subtracted; the inset then stays 0.
    if (shown && parent != nullptr && offerRect != nullptr &&
        offerRect->parentRect() == parent->parentRect()) {
        // Both rectangles in the window's space.
        const float offerTop = PlacedInParent(*offerRect).max.y;
        // An offer top at 300, a gap of 20 and a parent bottom at 100 give an inset of 220. An
        // offer lying wholly below the parent gives 0 rather than a negative inset.
        bottom = std::max(0.0f, offerTop + offerGap - PlacedInParent(*parent).min.y);
    }
    area->SetAnchors({0, 0}, {1, 1});
    area->pivot = {0.5f, 0.5f};
    // With stretched anchors the delta is the height removed, and the position moves the centre.
    // Insets of 100 above and 220 below give -320 and +60: in a parent 1000 high the viewport runs
    // from 220 to 900.
    area->sizeDelta = {0.0f, -(topInset + bottom)};
    area->SetAnchoredPosition({0.0f, (bottom - topInset) * 0.5f});
    // Update compares against this to notice when the offer appears or goes.
    fittedToOffer_ = shown;
}

void CardCollectionList::Start() {
    // Fitted before Init, because the number of rows in the pool depends on the viewport's height.
    FitViewport(offerShown());
    const DataConfig* config = CollectionConfig();
    const int count = config ? static_cast<int>(config->collectionCard.size()) : 0;
    // At least 1, so the division below can't be by zero.
    const int perRow = std::max(cardsPerRow, 1);
    // Rounds up to whole rows: 10 cards at 3 per row need 4, and an empty collection needs none.
    Init((count + perRow - 1) / perRow);
    started_ = true;
}

void CardCollectionList::Update() {
    const bool shown = offerShown();
    // Nothing happens before Start has built the list, nor while the offer stays as it was, so the
    // rebuild runs once per change.
    if (!started_ || fittedToOffer_ == shown) return;
    Engine::ScrollRect* area = scroll.Get();
    // Read before Init, which sets the list up anew and may not keep the scroll position.
    const float offset = area && area->content ? area->content->anchoredPosition().y : 0.0f;
    FitViewport(shown);
    // The pool and the rows shown follow the new height; the list stays where it was, as far
    // as the taller viewport lets it scroll.
    Init(itemCount());
    if (area == nullptr || !area->content) return;
    // The furthest offset that still fills the viewport: content of 2000 in a viewport of 680
    // allows 1320, so an old offset of 1400 is pulled back. Content shorter than the viewport
    // allows only 0.
    const float most = std::max(0.0f, area->content->size().y - _viewportSize);
    area->content->SetAnchoredPosition({0.0f, std::clamp(offset, 0.0f, most)});
    // The position was set directly, so the visible rows are brought in line with it here.
    OnScrolled();
}

}  // namespace Kestrune
