// The home screen's layout, bottom up: the touch field under everything; the two upgrade buttons
// in the bottom corners above the ad banner, the drag hint and its sweeping hand between them and
// the start-card slots above; the level number under the HUD; the strategy phase's three-cards
// offer on the right; the tutorials over a dimmed screen.
#include <array>

#include "engine/render/render_assets.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/skin.h"
#include "monetisation/ads.h"
#include "screens/card_collection.h"
#include "screens/home_ui.h"
#include "screens/screen_parts.h"
#include "screens/settings_panel.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;
using ScreenParts::kBannerSpace;

namespace {

constexpr float kUpgradeWidth = 420.0f, kUpgradeHeight = 330.0f;  // canvas units
constexpr float kSide = 36.0f;                                    // margin to the screen's sides

struct UpgradeParts {
    Engine::Ref<Engine::Button>& button;
    Engine::Ref<Engine::Text>& levelOld;
    Engine::Ref<Engine::Text>& levelNew;
    Engine::Ref<Engine::Text>& price;
    Engine::Ref<Engine::GameObject>& priceRow;
    Engine::Ref<Engine::GameObject>& mark;
    Engine::Ref<Engine::Text>& reason;
};

UiElement Top(UiElement e, float y) {
    return e.Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).At(0, y);
}

// An upgrade button: its title, "Level 3 > 4", the price with a coin, and (while the coins do not
// suffice) the reason above it and a video mark in place of the price.
UiElement BuildUpgrade(UiBuilder& ui, const char* name, const char* title, bool left,
                       const UpgradeParts& parts, const char* place) {
    UiElement b = Skin::Button(ui, name, "", ButtonStyle::Secondary)
                      .Anchors({left ? 0.0f : 1.0f, 0}, {left ? 0.0f : 1.0f, 0})
                      .Pivot({left ? 0.0f : 1.0f, 0})
                      .Size(kUpgradeWidth, kUpgradeHeight)
                      .At(left ? kSide : -kSide, kBannerSpace)
                      .Bind(parts.button);
    // An offer only while the coins do not suffice (CheckUpdateButton switches it).
    auto* offer = b.object().AddComponent<RewardedVideoOffer>();
    offer->place = place;
    offer->SetEnabled(false);
    UiBuilder in(b.object());
    Top(Skin::Label(in, "Title", title, 60, TextStyle::Button), -28).Size(kUpgradeWidth, 76);
    Top(Skin::Label(in, "LevelCaption", "Level", 40, TextStyle::Button), -100).Size(kUpgradeWidth, 50);
    Top(Skin::Label(in, "LevelOld", "0", 60, TextStyle::Button), -148)
        .Size(150, 70)
        .At(-100, -148)
        .WithAlignment(Engine::TextAlignment::MiddleRight)
        .Bind(parts.levelOld);
    Top(Skin::Icon(in, "LevelArrow", IconKind::Arrow, 64), -150);
    Top(Skin::Label(in, "LevelNew", "1", 60, TextStyle::Button), -148)
        .Size(150, 70)
        .At(100, -148)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(parts.levelNew);
    UiElement row = Top(in.Node("PriceRow"), -226).Size(kUpgradeWidth, 84).Bind(parts.priceRow);
    UiBuilder r(row.object());
    Skin::Icon(r, "Coin", IconKind::Coin, 76).At(-80, 0);
    Skin::Label(r, "Price", "100", 60, TextStyle::Button)
        .Size(220, 84)
        .At(60, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(parts.price);
    UiElement mark = in.Node("VideoMark").Stretch().Bind(parts.mark);
    UiBuilder m(mark.object());
    UiElement pill = Top(m.Picture("Pill", Skin::ButtonSprite(ButtonStyle::Video, ButtonLook::Normal)), -222)
                         .Size(330, 92);
    pill.object().GetComponent<Engine::UiImage>()->type = Engine::ImageType::Sliced;
    pill.object().GetComponent<Engine::UiImage>()->raycastTarget = false;
    UiBuilder p(pill.object());
    Skin::Icon(p, "VideoIcon", IconKind::Video, 70).At(-100, 4);
    Skin::Label(p, "Free", "Free", 52, TextStyle::Button).Size(200, 80).At(40, 4);
    Skin::Label(m, "Reason", "Need 100", 44, TextStyle::Title)
        .Anchors({0.5f, 1}, {0.5f, 1})
        .Pivot({0.5f, 0})
        .Size(kUpgradeWidth, 60)
        .At(0, 12)
        .Bind(parts.reason);
    mark.Active(false);
    return b;
}

void BuildUpgradePanel(UiBuilder& ui, HomeUI& home) {
    UiElement panel = ui.Node("UpgradePanel").Stretch().Bind(home.updateUIGO);
    UiBuilder u(panel.object());
    BuildUpgrade(u, kUpgradeDamageButtonName, "Attack", true,
                 {home.btnUpDmg, home.txtLvDmgOld, home.txtLvDmgNew, home.txtPriceDmg, home.priceRowDmg,
                  home.adsDmg, home.reasonDmg},
                 "UpgradeDmgAds");
    BuildUpgrade(u, kUpgradeHpButtonName, "Health", false,
                 {home.btnUpHp, home.txtLvHpOld, home.txtLvHpNew, home.txtPriceHp, home.priceRowHp,
                  home.adsHp, home.reasonHp},
                 "UpgradeHpAds");
    // The gear to the settings, under the HUD's balances; it shows while the level waits.
    AddSettingsGear(u).At(-kSettingsGearRight, -kSettingsGearTop);
    Skin::Label(u, "StartHint", "Hold and drag to run", 64, TextStyle::Title)
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, 90)
        .At(0, kBannerSpace + kUpgradeHeight + 230);
    UiElement sweep = u.Node("HandTrack")
                          .Anchors({0.5f, 0}, {0.5f, 0})
                          .Size(10, 10)
                          .At(0, kBannerSpace + kUpgradeHeight + 150);
    UiBuilder s(sweep.object());
    Skin::Icon(s, "Hand", IconKind::Hand, 150).Bind(home.hand);
}

// The start cards chosen in the collection, in their three slots.
void BuildStartCards(UiBuilder& ui, HomeUI& home) {
    UiElement panel = Skin::Panel(ui, "StartCards", PanelStyle::Dark)
                          .Anchors({0.5f, 0}, {0.5f, 0})
                          .Pivot({0.5f, 0})
                          .Size(560, 270)
                          .At(0, kBannerSpace + kUpgradeHeight + 330)
                          .Bind(home.panelSelectCardStart);
    UiBuilder p(panel.object());
    Top(Skin::Label(p, "Caption", "Start cards", 40, TextStyle::Light), -22).Size(520, 50);
    for (int i = 0; i < 3; ++i) {
        UiElement slot = Skin::Panel(p, "Slot" + std::to_string(i), PanelStyle::Inset)
                             .Size(140, 170)
                             .At(-165.0f + 165.0f * static_cast<float>(i), -30);
        // A tap on a slot opens the collection, where the start cards are chosen.
        slot.object().AddComponent<Engine::Button>();
        auto* display = slot.object().AddComponent<SelectingCard>();
        display->id = i;
        UiBuilder s(slot.object());
        display->imgSelectedCard =
            s.Picture("Card", Engine::Sprite{}).Stretch(8).Active(false).Get<Engine::UiImage>();
        home.listSlotPickCard.emplace_back(display);
    }
    panel.Active(false);
}

void BuildTutorials(UiBuilder& ui, HomeUI& home) {
    // Level 2: the two steps sit where the upgrade buttons are, over the dimmed screen.
    UiElement level2 = ScreenParts::Dim(ui, "TutorialLevel2").Bind(home.panelTutorialLevel2);
    UiBuilder t(level2.object());
    Top(Skin::Label(t, "Text", "Make your army stronger!\nUpgrade attack, then health.", 60,
                    TextStyle::Title),
        -420)
        .Size(1000, 200);
    const struct {
        const char* name;
        const char* caption;
        bool left;
        Engine::Ref<Engine::Button>& field;
    } steps[] = {{kTutorialDamageButtonName, "Upgrade\nattack", true, home.btnUpDamageTutorialLv2},
                 {kTutorialHpButtonName, "Upgrade\nhealth", false, home.btnUpHpTutorialLv2}};
    for (const auto& step : steps) {
        UiElement b = Skin::Button(t, step.name, step.caption, ButtonStyle::Primary)
                          .Anchors({step.left ? 0.0f : 1.0f, 0}, {step.left ? 0.0f : 1.0f, 0})
                          .Pivot({step.left ? 0.0f : 1.0f, 0})
                          .Size(kUpgradeWidth, kUpgradeHeight)
                          .At(step.left ? kSide : -kSide, kBannerSpace)
                          .WithFontSize(64)
                          .Bind(step.field);
        UiBuilder in(b.object());
        Skin::Icon(in, "Hand", IconKind::Hand, 150).Anchors({0.5f, 1}, {0.5f, 1}).At(0, 60);
    }
    level2.Active(false);

    // Level 5: the chicken card, then "Got it".
    UiElement chicken = ScreenParts::Dim(ui, "TutorialChicken").Bind(home.panelTutorialChicken);
    UiBuilder c(chicken.object());
    UiElement window = Skin::Panel(c, "Window", PanelStyle::Light).Size(900, 1000).At(0, 120);
    Skin::Ribbon(c, "Ribbon", "New card: Chicken").At(0, 620);
    UiBuilder w(window.object());
    Top(w.Picture("Card", ScreenParts::CardSprite(CardType::Chicken)), -110).Size(300, 400);
    Top(Skin::Label(w, "Text", "Drop chickens on the enemy: they keep it busy while your army attacks.", 48,
                    TextStyle::Body),
        -540)
        .Size(780, 200);
    Skin::Button(w, kChickenConfirmButtonName, "Got it!", ButtonStyle::Primary)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .Pivot({0.5f, 0})
        .Size(480, 150)
        .At(0, 70)
        .WithFontSize(64)
        .Bind(home.btnUnderstandTutorialChicken);
    chicken.Active(false);

    // Level 21: the start cards, a card taken into a slot step by step.
    BuildTutorialSelectCard(ui, home);
}

void BuildStrategyOffers(UiBuilder& ui, HomeUI& home) {
    UiElement offer = Skin::Button(ui, kAds3CardsButtonName, "+3 cards", ButtonStyle::Video)
                          .Anchors({1, 0.5f}, {1, 0.5f})
                          .Pivot({1, 0.5f})
                          .Size(400, 150)
                          .At(-kSide, 120)
                          .Bind(home.btnAds3Cards);
    offer.object().AddComponent<RewardedVideoOffer>()->place = "Ads3Card";
    offer.Active(false);
    // The panel of the strategy phase; its countdown stays hidden, so nothing of it is drawn.
    UiElement panel = ui.Node("PanelAutoAds").Stretch().Bind(home.panelAutoAds);
    UiBuilder p(panel.object());
    UiElement root = Skin::Panel(p, "Countdown", PanelStyle::Dark)
                         .Anchors({0.5f, 1}, {0.5f, 1})
                         .Pivot({0.5f, 1})
                         .Size(520, 120)
                         .At(0, -400)
                         .Bind(home.rootAutoAds);
    UiBuilder r(root.object());
    Skin::Label(r, "Text", "Ad break in 3", 48, TextStyle::Light).Stretch();
    root.Active(false);
    panel.Active(false);
}

}  // namespace

void BuildHomeUI(Engine::World& world) {
    Skin::Paint(world.Get<Engine::RenderAssets>());
    UiBuilder ui = UiBuilder::Canvas(world, "HomeUI", 0);
    auto* home = ui.parent().AddComponent<HomeUI>();
    // The touch field covers the screen under everything else; it is what a drag lands on.
    ui.Panel("TouchField", {0, 0, 0, 0}).Stretch().Bind(home->touchField);
    home->touchField->AddComponent<TouchField>();
    Top(Skin::Label(ui, "Level", "", 96, TextStyle::Title), -200).Size(900, 140).Bind(home->levelLabel);
    BuildUpgradePanel(ui, *home);
    BuildStartCards(ui, *home);
    // The first level's pointer: shown when the battlefield comes into view with cards in hand,
    // gone once a card is picked up (the runner switches it).
    UiElement pointer = ui.Node("TutorialHand")
                            .Anchors({0, 0}, {1, 0})
                            .Pivot({0.5f, 0})
                            .Size(0, 300)
                            .At(0, 560)
                            .Bind(home->tutorialHand);
    UiBuilder p(pointer.object());
    Skin::Icon(p, "Hand", IconKind::Hand, 150).Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1});
    Skin::Label(p, "Text", "Drag a card onto your army", 60, TextStyle::Title)
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, 110);
    pointer.Active(false);
    BuildStrategyOffers(ui, *home);
    BuildTutorials(ui, *home);
}

}  // namespace Kestrune
