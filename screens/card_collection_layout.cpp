// The collection's layout (canvas units of the 1080 x 1920 screen): in the HUD's collection window
// the three start-card slots across the top, under them the cards, three to a row in a recycling
// list; the level-21 tutorial over the home screen. A card: its face in an outline whose colour and
// the five pips under it tell the level (with "lvl 3" or "MAX"), a lock over a locked face with
// the level or the coin or gem price that unlocks it, and when selected "Use" over the face and the
// level-up offer ("2 > 3" with its coin price) in place of the level.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/skin.h"
#include "screens/card_collection.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"
#include "screens/screen_parts.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

namespace {

constexpr float kRowWidth = 920.0f, kRowHeight = 420.0f;  // a row of three cards
constexpr float kCellWidth = 296.0f, kCellHeight = 408.0f;
constexpr float kFaceWidth = 176.0f, kFaceHeight = 250.0f;  // the face's own proportions
constexpr float kFaceY = 60.0f;                             // the face's middle above the cell's
constexpr float kInfoY = -140.0f;                           // the middle of the part under the face
constexpr float kSlotsHeight = 250.0f;

// Outline colours by card level 1 to 5 (the pips beside them tell the level too).
constexpr Engine::Colour kOutlineColours[kCardMaxLevel] = {{0.62f, 0.62f, 0.66f, 1.0f},
                                                           {0.20f, 0.66f, 0.28f, 1.0f},
                                                           {0.16f, 0.45f, 0.86f, 1.0f},
                                                           {0.60f, 0.25f, 0.80f, 1.0f},
                                                           {1.00f, 0.72f, 0.12f, 1.0f}};
constexpr Engine::Colour kSelected{1.0f, 0.85f, 0.45f, 1.0f};  // the selected card's background

// A slot's call for attention while it accepts a card: a pulse, and still again on "none".
std::shared_ptr<const Engine::AnimatorController> SlotClips() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorState idle{"Idle", {}, 1.0f, ""};
        idle.clip.tracks = {{"", Engine::AnimatedProperty::LocalScale, {{0.0f, glm::vec3(1.0f)}}}};
        Engine::AnimatorState shake{"Shake", {}, 1.0f, ""};
        shake.clip.loop = true;
        shake.clip.length = 0.6f;
        shake.clip.tracks = {{"",
                              Engine::AnimatedProperty::LocalScale,
                              {{0.0f, glm::vec3(1.0f)}, {0.3f, glm::vec3(1.08f)}, {0.6f, glm::vec3(1.0f)}}}};
        c->states = {idle, shake};
        c->transitions = {{"shake", "", "Shake"}, {"none", "", "Idle"}};
        c->entryState = "Idle";
        return c;
    }();
    return controller;
}

// A price: the coin or gem icon and the amount, side by side.
void PriceRow(UiBuilder& parent, IconKind icon, float y, Engine::Ref<Engine::Text>& text, TextStyle style) {
    UiElement row = parent.Node("Price").Size(260, 50).At(0, y);
    UiBuilder r(row.object());
    Skin::Icon(r, "Icon", icon, 46).At(-62, 0);
    Skin::Label(r, "Amount", "0", 40, style)
        .Size(150, 50)
        .At(36, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(text);
}

// One card of the collection (its CardInformation on the cell itself).
void BuildCard(CardInformation& info) {
    UiBuilder cell(info.gameObject());
    UiElement bg = Skin::Panel(cell, "Background", PanelStyle::Inset).Stretch(4);
    info.imgBg = bg.Get<Engine::UiImage>();
    info.bgOff = Engine::Colour{1.0f, 1.0f, 1.0f, 1.0f};
    info.bgOn = kSelected;
    for (int level = 1; level <= kCardMaxLevel; ++level) {
        UiElement frame = cell.Panel("Outline" + std::to_string(level), kOutlineColours[level - 1])
                              .Size(kFaceWidth + 16, kFaceHeight + 16)
                              .At(0, kFaceY)
                              .Active(false);
        info.listVfxOutline.emplace_back(&frame.object());
    }
    UiElement face = cell.Button(kCardButtonName, "", Engine::Colour{1, 1, 1, 1})
                         .Size(kFaceWidth, kFaceHeight)
                         .At(0, kFaceY)
                         .Bind(info.btnCard);
    info.imgCard = face.Get<Engine::UiImage>();
    info.btnCard->disabledColour = Engine::Colour{1, 1, 1, 1};  // the lock dims a locked face
    UiBuilder f(face.object());
    UiElement lock = f.Panel("Lock", {0.0f, 0.0f, 0.0f, 0.55f}).Stretch();
    UiBuilder l(lock.object());
    Skin::Icon(l, "LockIcon", IconKind::Lock, 96).At(0, 10);
    info.imgLock = &lock.object();
    Skin::Icon(f, "ArrowUp", IconKind::Arrow, 60).Anchors({1, 1}, {1, 1}).At(-6, -6).Bind(info.imgArrowUp);

    // Under the face: the level, the level-up offer or the unlock condition.
    UiElement infoCard = cell.Node("InfoCard").Size(kCellWidth, 120).At(0, kInfoY).Bind(info.objInfoCard);
    UiBuilder ic(infoCard.object());
    Skin::Label(ic, "Level", "lvl 1", 44, TextStyle::Body).Size(260, 56).At(0, 26).Bind(info.txtLevel);
    for (int i = 0; i < kCardMaxLevel; ++i) {
        UiElement pip = Skin::Icon(ic, "Pip" + std::to_string(i), IconKind::Star, 40)
                            .At(-96.0f + 48.0f * static_cast<float>(i), -30);
        info.listPip.emplace_back(pip.Get<Engine::UiImage>());
    }
    infoCard.Active(false);

    UiElement lvUp = cell.Node("InfoLvUp").Size(kCellWidth, 120).At(0, kInfoY).Bind(info.objInfoLvUp);
    UiBuilder lu(lvUp.object());
    UiElement lvUpButton =
        Skin::Button(lu, kLevelUpButtonName, "", ButtonStyle::Primary).Size(270, 116).Bind(info.btnLvUp);
    UiBuilder lb(lvUpButton.object());
    Skin::Label(lb, "NextLevel", "1 > 2", 38, TextStyle::Button).Size(250, 48).At(0, 26).Bind(info.txtNextLv);
    PriceRow(lb, IconKind::Coin, -24, info.txtMoneyLvUpClicked, TextStyle::Button);
    lvUp.Active(false);

    UiElement byLevel =
        cell.Node("ConditionLv").Size(kCellWidth, 120).At(0, kInfoY).Bind(info.objConditionLv);
    UiBuilder bl(byLevel.object());
    Skin::Label(bl, "Condition", "", 38, TextStyle::Body).Size(270, 110).Bind(info.txtCondition);
    byLevel.Active(false);
    info.objConditionAds = &cell.Node("ConditionAds").Active(false).object();  // never shown
    const struct {
        const char* name;
        const char* button;
        IconKind icon;
        Engine::Ref<Engine::GameObject>& panel;
        Engine::Ref<Engine::Button>& field;
        Engine::Ref<Engine::Text>& price;
    } offers[] = {
        {"ConditionMoney", kUnlockButtonName, IconKind::Coin, info.objConditionMoney, info.btnUnlock,
         info.txtMoneyUnlock},
        {"ConditionGem", kUnlockGemButtonName, IconKind::Gem, info.objConditionGem, info.btnUnlockGem,
         info.txtGemUnlock},
    };
    for (const auto& o : offers) {
        UiElement panel = cell.Node(o.name).Size(kCellWidth, 120).At(0, kInfoY).Bind(o.panel);
        UiBuilder p(panel.object());
        UiElement b = Skin::Button(p, o.button, "", ButtonStyle::Secondary).Size(270, 116).Bind(o.field);
        UiBuilder in(b.object());
        Skin::Label(in, "Caption", "Unlock", 36, TextStyle::Button).Size(250, 44).At(0, 28);
        PriceRow(in, o.icon, -22, o.price, TextStyle::Button);
        panel.Active(false);
    }

    // "Use" over the bottom of the selected card's face, free or after a video.
    Skin::Button(cell, kUseButtonName, "Use", ButtonStyle::Primary)
        .Size(200, 84)
        .At(0, kFaceY - kFaceHeight * 0.5f + 30)
        .WithFontSize(48)
        .Bind(info.btnUse)
        .Active(false);
    Skin::Button(cell, kUseAdButtonName, "Use", ButtonStyle::Video)
        .Size(220, 84)
        .At(0, kFaceY - kFaceHeight * 0.5f + 30)
        .WithFontSize(48)
        .Bind(info.btnUseAd)
        .Active(false);
}

// The row template of the list: three cells side by side.
Engine::GameObject* BuildRowTemplate(Engine::World& world) {
    Engine::GameObject* row = world.CreateTemplate("CollectionRow");
    auto* rect = row->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {kRowWidth, kRowHeight};
    auto* cards = row->AddComponent<CardRow>();
    UiBuilder r(*row);
    for (int i = 0; i < 3; ++i) {
        const float x = (kCellWidth + 12.0f) * static_cast<float>(i - 1);
        UiElement cell = r.Node("CardCell" + std::to_string(i)).Size(kCellWidth, kCellHeight).At(x, 0);
        auto* info = cell.object().AddComponent<CardInformation>();
        BuildCard(*info);
        cards->cards.emplace_back(info);
    }
    return row;
}

// The start-card slots: tapped while highlighted, the selected card goes there.
void BuildSlots(UiBuilder& content, GlobalUI& hud) {
    UiElement strip = Skin::Panel(content, "StartCardSlots", PanelStyle::Inset)
                          .Anchors({0.5f, 1}, {0.5f, 1})
                          .Pivot({0.5f, 1})
                          .Size(kRowWidth, kSlotsHeight)
                          .At(0, 0);
    UiBuilder s(strip.object());
    Skin::Label(s, "Caption", "Start cards", 44, TextStyle::Body)
        .Anchors({0, 0.5f}, {0, 0.5f})
        .Pivot({0, 0.5f})
        .Size(230, 120)
        .At(24, 0);
    for (int i = 0; i < 3; ++i) {
        UiElement slot = s.Button("Slot" + std::to_string(i), "", Palette::kCream)
                             .Size(140, 200)
                             .At(-80.0f + 190.0f * static_cast<float>(i), 0);
        auto* info = slot.object().AddComponent<CardSelectedInfo>();
        info->id = i;
        info->animator = slot.object().AddComponent<Engine::Animator>(SlotClips());
        UiBuilder in(slot.object());
        UiElement outline = in.Panel("Selectable", Palette::kGold).Size(164, 224).Active(false);
        info->imgSelectableOutline = &outline.object();
        in.Panel("Inside", Palette::kInset).Stretch(6);
        UiElement picture = in.Picture("Card", Engine::Sprite{}).Stretch(10).Active(false);
        info->imgSelectedCard = picture.Get<Engine::UiImage>();
        Skin::Label(in, "Number", std::to_string(i + 1), 36, TextStyle::Title)
            .Anchors({0.5f, 0}, {0.5f, 0})
            .At(0, -22)
            .Size(60, 44);
        Engine::Ref<CardSelectedInfo> self = info;
        slot.OnClick([self] {
            if (CardSelectedInfo* me = self.Get()) me->SaveSelectedCardData();
        });
        hud.listSelectedCard.emplace_back(info);
    }
}

}  // namespace

void BuildCardCollection(UiBuilder& content, GlobalUI& hud) {
    BuildSlots(content, hud);
    Engine::World& world = *Engine::World::Current();
    UiElement scroll = content.ScrollView("Cards", true);
    if (auto* view = scroll.object().GetComponentInChildren<Engine::UiImage>(true))
        view->colour = Palette::kCream;
    auto* list = scroll.object().AddComponent<CardCollectionList>();
    list->scroll = scroll.Get<Engine::ScrollRect>();
    list->itemTemplate = BuildRowTemplate(world);
    list->padding = 20.0f;
    list->topInset = kSlotsHeight + 20.0f;
    if (Engine::Button* offer = hud.btnAdsMoney.Get()) list->bottomOffer = &offer->gameObject();
    list->offerGap = 16.0f;
    list->FitViewport(list->bottomOffer && list->bottomOffer->activeSelf());
}

void BuildTutorialSelectCard(UiBuilder& ui, HomeUI& home) {
    constexpr CardType kShown = CardType::PlusN;  // the first default start card
    UiElement dim = ScreenParts::Dim(ui, "TutorialSelectCard").Bind(home.panelTutorialSelectCard);
    auto* tutorial = dim.object().AddComponent<TutorialSelectCard>();
    tutorial->imgCardFirst = ScreenParts::CardSprite(kShown);
    UiBuilder d(dim.object());
    UiElement window = Skin::Panel(d, "Window", PanelStyle::Light).Size(900, 1100).At(0, 160);
    Skin::Ribbon(d, "Ribbon", "Start cards").At(0, 720);
    UiBuilder w(window.object());
    Skin::Label(w, "Hint", "These cards are in your hand at every start. Tap the card.", 48, TextStyle::Body)
        .Anchors({0.5f, 1}, {0.5f, 1})
        .Pivot({0.5f, 1})
        .Size(800, 200)
        .At(0, -90)
        .Bind(tutorial->txtHint);

    // Step 1 and 2: the card, then "Use" under it.
    UiElement card = w.Node("CardStep").Size(800, 640).At(0, -60);
    tutorial->card = &card.object();
    UiBuilder c(card.object());
    UiElement glow = c.Panel("Glow", Palette::kGold).Size(264, 364).At(0, 80);
    tutorial->imgCard = glow.Get<Engine::UiImage>();
    c.Button(kTutorialCardButtonName, "", Engine::Colour{1, 1, 1, 1})
        .Size(240, 340)
        .At(0, 80)
        .WithSprite(ScreenParts::CardSprite(kShown))
        .Bind(tutorial->btnCard);
    tutorial->handCard = &Skin::Icon(c, "HandCard", IconKind::Hand, 150).At(140, -40).object();
    Skin::Button(c, kTutorialUseButtonName, "Use", ButtonStyle::Primary)
        .Size(320, 130)
        .At(0, -200)
        .WithFontSize(60)
        .Bind(tutorial->btnUseTutorial);

    // Step 3: the slot that takes it.
    UiElement slot = w.Node("SlotStep").Size(800, 640).At(0, -60);
    tutorial->slot = &slot.object();
    UiBuilder s(slot.object());
    UiElement outline = s.Panel("Outline", Palette::kGold).Size(244, 334).At(0, 60);
    tutorial->imgOutline = &outline.object();
    UiElement slotButton = s.Button(kTutorialSlotButtonName, "", Palette::kInset)
                               .Size(220, 310)
                               .At(0, 60)
                               .Bind(tutorial->btnSlot);
    auto* slotInfo = slotButton.object().AddComponent<CardSelectedInfo>();
    slotInfo->imgSelectableOutline = &outline.object();
    slotInfo->animator = slotButton.object().AddComponent<Engine::Animator>(SlotClips());
    UiBuilder sb(slotButton.object());
    UiElement og = sb.Picture("Card", Engine::Sprite{}).Stretch(10).Active(false);
    tutorial->imgOg = og.Get<Engine::UiImage>();
    slotInfo->imgSelectedCard = tutorial->imgOg;
    Skin::Label(sb, "Number", "1", 44, TextStyle::Title)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .At(0, -30)
        .Size(60, 50);
    tutorial->handUse = &Skin::Icon(s, "HandUse", IconKind::Hand, 150).At(150, -80).object();

    // Step 4: done.
    UiElement close = w.Node("CloseStep").Size(800, 200).Anchors({0.5f, 0}, {0.5f, 0}).At(0, 130);
    tutorial->close = &close.object();
    UiBuilder cl(close.object());
    Skin::Button(cl, kSelectCardConfirmButtonName, "Got it!", ButtonStyle::Primary)
        .Size(480, 150)
        .WithFontSize(64)
        .Bind(tutorial->btnClose);
    dim.Active(false);
}

}  // namespace Kestrune
