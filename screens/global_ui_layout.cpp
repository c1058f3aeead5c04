// The HUD's layout (canvas units of the 1080 x 1920 screen): the coin and gem plates at the top,
// the side buttons down the left edge, the fly-in effects, and the panels, each a dimmed layer
// with a window that pops in. Everything stays above the bottom 170 units that the ad banner
// covers. Every video offer is a purple button with the video icon and "Watch a video".
#include <fmt/format.h>

#include <cmath>

#include "engine/render/render_assets.h"
#include "engine/world.h"
#include "framework/skin.h"
#include "monetisation/ads.h"
#include "platform/log.h"
#include "screens/card_collection.h"
#include "screens/daily_missions.h"
#include "screens/daily_reward.h"
#include "screens/global_ui.h"
#include "screens/hud_panel.h"
#include "screens/lucky_wheel.h"
#include "screens/money_effect_canvas.h"
#include "screens/screen_parts.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

namespace {

constexpr float kButtonHeight = 150.0f;  // the panels' main controls

UiElement Top(UiElement e, glm::vec2 anchor, glm::vec2 at) {
    return e.Anchors(anchor, anchor).Pivot(anchor).At(at.x, at.y);
}

// A HUD panel: a dimmed full-screen layer that stops the pointer, its window and title ribbon,
// switched off until shown. Returns the window.
UiElement MakePanel(UiBuilder& ui, const std::string& name, const std::string& title, glm::vec2 size,
                    Engine::Ref<Engine::GameObject>& field) {
    UiElement dim = ScreenParts::Dim(ui, name).Bind(field);
    UiBuilder d(dim.object());
    UiElement window = Skin::Panel(d, "Window", PanelStyle::Light).Size(size.x, size.y).At(0, 60);
    UiBuilder w(window.object());
    Skin::Ribbon(w, "Title", title).Anchors({0.5f, 1}, {0.5f, 1}).At(0, -8);
    auto* panel = dim.object().AddComponent<HudPanel>();
    panel->window = &window.object();
    return window;
}

UiElement CloseButton(UiBuilder& window, const char* name, Engine::Ref<Engine::Button>& field) {
    return Skin::Button(window, name, "", ButtonStyle::Close)
        .Anchors({1, 1}, {1, 1})
        .At(-40, -40)
        .Bind(field);
}

UiElement VideoButton(UiBuilder& window, const char* name, const std::string& place,
                      Engine::Ref<Engine::Button>& field) {
    UiElement b = Skin::Button(window, name, "Watch a video", ButtonStyle::Video)
                      .Size(700, kButtonHeight)
                      .WithFontSize(46)
                      .Bind(field);
    b.object().AddComponent<RewardedVideoOffer>()->place = place;
    return b;
}

// An icon with an amount beside it, centred as a pair.
UiElement Amount(UiBuilder& parent, const std::string& name, IconKind icon, Engine::Ref<Engine::Text>& text,
                 float size = 120.0f) {
    UiElement row = parent.Node(name).Size(600, size);
    UiBuilder r(row.object());
    Skin::Icon(r, "Icon", icon, size).Anchors({0.5f, 0.5f}, {0.5f, 0.5f}).At(-150, 0);
    Skin::Label(r, "Amount", "0", size * 0.7f, TextStyle::Body)
        .Size(360, size)
        .At(90, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(text);
    return row;
}

void BuildBalances(UiBuilder& ui, GlobalUI& hud) {
    const struct {
        const char* name;
        IconKind icon;
        glm::vec2 anchor;
        float x;
        Engine::Ref<Engine::Text>& text;
        Engine::Ref<Engine::GameObject>& target;
    } plates[] = {{"CoinPlate", IconKind::Coin, {0, 1}, 30, hud.moneyTxt, hud.moneyTarget},
                  {"GemPlate", IconKind::Gem, {1, 1}, -30, hud.gemTxt, hud.gemTarget}};
    for (const auto& p : plates) {
        UiElement plate = Top(Skin::Panel(ui, p.name, PanelStyle::Dark), p.anchor, {p.x, -30}).Size(400, 120);
        UiBuilder b(plate.object());
        Skin::Icon(b, "Icon", p.icon, 100).Anchors({0, 0.5f}, {0, 0.5f}).At(64, 4).Bind(p.target);
        Skin::Label(b, "Amount", "0", 56, TextStyle::Counter).Stretch().At(50, 4).Bind(p.text);
    }
}

// A side button: a square with its picture, a caption under it and a red dot with a mark.
UiElement SideButton(UiBuilder& ui, const char* name, const char* caption, float y,
                     Engine::Ref<Engine::Button>& field, Engine::Ref<Engine::GameObject>* dot) {
    UiElement b = Top(Skin::Button(ui, name, "", ButtonStyle::Secondary), {0, 1}, {30, y}).Size(170, 170);
    b.Bind(field);
    UiBuilder inner(b.object());
    Skin::Label(inner, "Caption", caption, 38, TextStyle::Counter)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .Size(220, 50)
        .At(0, -20);
    if (dot != nullptr) {
        UiElement badge = Skin::Badge(inner, "RedDot", 1).Bind(*dot);
        if (auto* count = badge.Get<Engine::Text>()) count->SetText("!");
        badge.Active(false);
    }
    return b;
}

void BuildSideButtons(UiBuilder& ui, GlobalUI& hud) {
    UiElement wheel =
        SideButton(ui, kOpenLuckyButtonName, "Wheel", -420, hud.btnOpenLuckyPanel, &hud.imgRedDotLucky);
    UiBuilder w(wheel.object());
    w.Picture("Picture", Engine::Sprite{LuckyWheel::kPictureName, {}, {0, 0, 1, 1}, {}})
        .Size(120, 120)
        .At(0, 8);
    UiElement missions = SideButton(ui, kOpenMissionsButtonName, "Missions", -640,
                                    hud.btnOpenDailyMissionPanel, &hud.imgRedDotDailyMission);
    UiBuilder m(missions.object());
    Skin::Icon(m, "Picture", IconKind::Check, 110).At(0, 8);
    UiElement cards =
        SideButton(ui, kOpenCollectionButtonName, "Cards", -860, hud.btnOpenCollection, nullptr);
    UiBuilder c(cards.object());
    Skin::Icon(c, "Picture", IconKind::Star, 110).At(0, 8);
}

// The fly-in originals: eight pictures at the middle of the screen that burst out on a ring.
void BuildEffect(UiBuilder& ui, const char* name, IconKind icon, Engine::Ref<Engine::GameObject>& field) {
    UiElement root = ui.Node(name).Stretch().Bind(field);
    auto* effect = root.object().AddComponent<MoneyEffectCanvas>();
    UiBuilder r(root.object());
    for (int i = 0; i < 8; ++i) {
        UiElement coin = Skin::Icon(r, "Coin" + std::to_string(i), icon, 90);
        effect->listImgMoney.emplace_back(&coin.object());
        const float a = static_cast<float>(i) * 0.785398f;
        const float radius = i % 2 == 0 ? 190.0f : 130.0f;
        effect->listPosition.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    root.Active(false);
}

void BuildOffline(UiBuilder& ui, GlobalUI& hud) {
    UiElement window = MakePanel(ui, "PanelOffline", "Offline earnings", {880, 860}, hud.panelOffline);
    UiBuilder w(window.object());
    Skin::Label(w, "Text", "Your army kept collecting coins while you were away", 44, TextStyle::Body)
        .Size(720, 130)
        .At(0, 200);
    Amount(w, "Coins", IconKind::Coin, hud.txtAmountOffline, 130).At(0, 40);
    VideoButton(w, kClaimOfflineAdButtonName, "BonusOfflineAds", hud.btnClaimOfflineAd)
        .At(0, -150)
        .Bind(hud.txtAmountOfflineAd);
    Skin::Button(w, kClaimOfflineButtonName, "Claim", ButtonStyle::Primary)
        .Size(460, kButtonHeight)
        .At(0, -320)
        .Bind(hud.btnClaimOffline);
}

void BuildCollection(UiBuilder& ui, GlobalUI& hud) {
    // Taller than the other panels, and lower, so the balances stay in view above it.
    UiElement window =
        MakePanel(ui, "PanelCollection", "Cards", {1000, 1500}, hud.panelCollection).At(0, -20);
    UiBuilder w(window.object());
    CloseButton(w, kCloseCollectionButtonName, hud.btnCloseCollection);
    // The slots and the cards fill the window under its title down to its bottom margin; the
    // card list stops above the free-coins offer while the offer shows.
    constexpr float kTop = 170.0f, kBottom = 40.0f;
    UiElement content = w.Node("CollectionContent")
                            .Anchors({0, 0}, {1, 1})
                            .Size(-80, -(kTop + kBottom))
                            .At(0, (kBottom - kTop) * 0.5f)
                            .Bind(hud.collectionContent);
    VideoButton(w, kAdsMoneyButtonName, "AddMoneyCollection", hud.btnAdsMoney)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .At(0, 130)
        .Size(860, kButtonHeight)  // wide enough for its text on one line
        .WithText("Watch a video: +3,000 coins");
    UiBuilder c(content.object());
    BuildCardCollection(c, hud);
}

void BuildMissions(UiBuilder& ui, GlobalUI& hud) {
    UiElement window =
        MakePanel(ui, "PanelDailyMission", "Daily missions", {1000, 1300}, hud.panelDailyMission);
    UiBuilder w(window.object());
    auto* missions = hud.panelDailyMission->AddComponent<DailyMissionController>();
    CloseButton(w, kCloseMissionsButtonName, missions->btnClosePanelDailyMission);
    UiElement content = w.Node("MissionsContent").Anchors({0, 0}, {1, 1}).Size(-80, -300).At(0, -40);
    UiBuilder c(content.object());
    UiBuilder panel(*hud.panelDailyMission);
    BuildDailyMissionPanel(panel, c, *missions);
    // The tutorial callout beside the missions button, from level 8 until it is done.
    UiElement tip = Top(Skin::Panel(ui, "PanelTutorialDailyMission", PanelStyle::Light), {0, 1}, {220, -600})
                        .Size(560, 260)
                        .Bind(hud.panelTutorialDailyMission);
    UiBuilder t(tip.object());
    Skin::Label(t, "Text", "Daily missions are open!", 42, TextStyle::Body).Size(500, 80).At(0, 60);
    Skin::Button(t, kOpenMissionsTutorialButtonName, "Show me", ButtonStyle::Primary)
        .Size(320, 120)
        .At(0, -50)
        .Bind(hud.btnOpenDailyMissionPanelTutorial);
    tip.Active(false);
}

}  // namespace

// The daily and wheel panels are built in their own files.
void BuildDailyPanels(UiBuilder& ui, GlobalUI& hud, const DailyRewardCells& cells);
void BuildWheelPanels(UiBuilder& ui, GlobalUI& hud);

void BuildGlobalUI(Engine::World& world) {
    Skin::Paint(world.Get<Engine::RenderAssets>());
    LuckyWheel::PaintPicture(world.Get<Engine::RenderAssets>());
    UiBuilder ui = UiBuilder::Canvas(world, "GlobalUI", 10);
    auto* hud = ui.parent().AddComponent<GlobalUI>();
    BuildBalances(ui, *hud);
    BuildSideButtons(ui, *hud);
    BuildMissions(ui, *hud);
    BuildCollection(ui, *hud);
    const DailyRewardCells cells = LoadDailyRewardCells();
    for (const std::string& error : cells.errors)
        Platform::Log::Error("{}", error);
    BuildDailyPanels(ui, *hud, cells);
    BuildWheelPanels(ui, *hud);
    BuildOffline(ui, *hud);
    BuildEffect(ui, "MoneyEffect", IconKind::Coin, hud->moneyEffect);
    BuildEffect(ui, "GemEffect", IconKind::Gem, hud->gemEffect);
    hud->parent = &ui.Node("Effects").Stretch().object();
    for (Engine::GameObject* panel :
         {hud->panelOffline.Get(), hud->panelCollection.Get(), hud->panelDaily.Get(),
          hud->panelBonusDaily.Get(), hud->panelLuckyWheel.Get(), hud->panelRewardLucky.Get(),
          hud->panelDailyMission.Get()}) {
        if (panel != nullptr) panel->SetActive(false);
    }
}

}  // namespace Kestrune
