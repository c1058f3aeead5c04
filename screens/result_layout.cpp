// The result screens' layouts. The win screen: a window with the keys, the coins earned, the
// multiplier bar with its x1 / x2 / x3 zones and the sweeping arrow, the video offer and "No
// thanks"; the character panel (the next character's picture filling up, its percentage, the
// level bonus, Continue); the chest panel (panel_open_box_layout.cpp). The lose screen: the coins earned and
// "Try again". Everything sits above the ad banner's strip.
#include "engine/render/render_assets.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/scene_id.h"
#include "framework/skin.h"
#include "monetisation/ads.h"
#include "screens/lose_ui.h"
#include "screens/panel_open_box.h"
#include "screens/screen_parts.h"
#include "screens/win_ui.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

namespace {

constexpr float kWindowWidth = 960.0f, kWindowHeight = 1300.0f;  // canvas units
constexpr float kWindowY = 90.0f;                                // above the middle: the banner
constexpr float kArrowSpread = 2.0f;  // canvas units of bar per unit of the arrow's local x

// Hangs an element from the middle of its parent's top edge by its own top edge, so y is the
// distance between the two and a negative y moves it down.
UiElement Top(UiElement e, float y) {
    return e.Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).At(0, y);
}

// A window with a ribbon over it; returns the window (children go inside).
UiElement Window(UiBuilder& ui, const char* caption, float height = kWindowHeight) {
    UiElement window =
        Skin::Panel(ui, "Window", PanelStyle::Light).Size(kWindowWidth, height).At(0, kWindowY);
    // The ribbon is a sibling of the window, centred on its top edge: with the default height that
    // is 90 + 650 = 740, with the lose screen's 800 it is 90 + 400 = 490.
    Skin::Ribbon(ui, "Ribbon", caption).At(0, kWindowY + height * 0.5f);
    return window;
}

// "Coins earned" over a coin and the amount.
void CoinsRow(UiBuilder& w, float y, const char* caption, Engine::Ref<Engine::Text>& amount) {
    Top(Skin::Label(w, "CoinsCaption", caption, 48, TextStyle::Body), y).Size(800, 60);
    // The caption is 60 high, so starting the row 64 lower leaves a gap of 4 units.
    UiElement row = Top(w.Node("Coins"), y - 64).Size(600, 110);
    UiBuilder r(row.object());
    Skin::Icon(r, "Coin", IconKind::Coin, 100).At(-110, 0);
    Skin::Label(r, "Amount", "0", 88, TextStyle::Body)
        .Size(360, 110)
        .At(130, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(amount);
}

void BuildKeys(UiBuilder& w, WinUI& win) {
    Top(Skin::Label(w, "KeysCaption", "Keys", 44, TextStyle::Body), -110).Size(300, 56).At(-330, -150);
    // The slots stand at x -160, 0 and 160, each 140 wide with 20 between them. They enter listKey
    // from left to right, and WinUI::ShowKeys fills slot i when i is less than the key count.
    for (int i = 0; i < 3; ++i) {
        UiElement slot = Top(Skin::Panel(w, "Key" + std::to_string(i), PanelStyle::Inset), -110)
                             .Size(140, 140)
                             .At(-160.0f + 160.0f * static_cast<float>(i), -110);
        UiBuilder s(slot.object());
        // Must be created before the faint icon, since ShowKeys switches child 0 on and off. The
        // faint one is never switched and marks the place of a missing key.
        Skin::Icon(s, "Filled", IconKind::Key, 116);  // child 0: the filled mark
        Skin::Icon(s, "Empty", IconKind::Key, 116).WithColour({1, 1, 1, 0.22f});
        win.listKey.push_back(&slot.object());
    }
    Top(Skin::Label(w, "KeyCount", "0/3", 56, TextStyle::Body), -150)
        .Size(160, 70)
        .At(340, -150)
        .Bind(win.txtKeys);
}

// The multiplier bar: zones x1 | x2 | x3 | x2 | x1 under the arrow. The arrow's local x runs from
// -200 to 200 (the multiplier's units); its track is stretched kArrowSpread times across the bar.
void BuildMultiplier(UiBuilder& w, WinUI& win, float y) {
    UiElement bar = Top(w.Node("MultiplierBar"), y).Size(880, 120);
    UiBuilder b(bar.object());
    // The edges are MultiplierAt's thresholds times kArrowSpread: 60 becomes 120 and 150 becomes
    // 300. The arrow's reach of 200 becomes 400, inside the bar's half width of 440. Change the
    // thresholds, the spread and this table together, or the arrow will point at one factor while
    // another is paid.
    const struct {
        float from, to;
        int times;
        Engine::Colour colour;
    } zones[] = {{-440, -300, 1, Palette::kBlue},
                 {-300, -120, 2, Palette::kPurple},
                 {-120, 120, 3, Palette::kRed},
                 {120, 300, 2, Palette::kPurple},
                 {300, 440, 1, Palette::kBlue}};
    for (const auto& z : zones) {
        // Anchored to the bar's full height, hence the height of 0. The 6 units taken off the
        // width part neighbouring zones: -300 to -120 gives a zone 174 wide centred on -210.
        UiElement zone = b.Panel("Zone" + std::to_string(z.times), z.colour)
                             .Anchors({0.5f, 0}, {0.5f, 1})
                             .Size(z.to - z.from - 6, 0)
                             .At((z.from + z.to) * 0.5f, 0);
        zone.object().GetComponent<Engine::UiImage>()->raycastTarget = false;
        UiBuilder in(zone.object());
        Skin::Label(in, "Times", "\u00D7" + std::to_string(z.times), 60, TextStyle::Button).Stretch();
    }
    UiElement track = b.Node("ArrowTrack").Anchors({0.5f, 1}, {0.5f, 1}).Size(10, 10).At(0, 40);
    // Only the track is scaled, so WinUI can move and read the arrow in the multiplier's own
    // units: a local x of 60 is drawn 120 units from the middle.
    track.object().transform().SetLocalScale({kArrowSpread, 1.0f, 1.0f});
    UiBuilder t(track.object());
    UiElement arrow = t.Node("Arrow").Size(10, 10).Bind(win.arrowXMoney);
    // Undoes the track's stretch for the mark itself (2 x 0.5 = 1), which would otherwise be drawn
    // twice as wide.
    arrow.object().transform().SetLocalScale({1.0f / kArrowSpread, 1.0f, 1.0f});
    UiBuilder a(arrow.object());
    Skin::Label(a, "Mark", "\u25BC", 110, TextStyle::Title).Size(120, 120).WithTextColour(Palette::kGold);
}

void BuildWinPanel(UiBuilder& ui, WinUI& win) {
    UiElement panel = ui.Node("PanelWin").Stretch().Bind(win.panelWin);
    UiBuilder p(panel.object());
    UiElement window = Window(p, "Victory!");
    UiBuilder w(window.object());
    BuildKeys(w, win);
    CoinsRow(w, -270, "Coins earned", win.txtMoneyCollect);
    Top(Skin::Label(w, "OfferCaption", "Watch a video to multiply them", 44, TextStyle::Body), -470)
        .Size(880, 56);
    BuildMultiplier(w, win, -650);
    // The two Binds take the button and its caption. The "0" is a placeholder that WinUI::Update
    // replaces with the earned coins times the factor under the arrow.
    UiElement watch = Top(Skin::Button(w, kWatchAdButtonName, "0", ButtonStyle::Video), -810)
                          .Size(640, 170)
                          .WithFontSize(72)
                          .Bind(win.btnWatchAd)
                          .Bind(win.txtMoneyAds);
    // The same place name that WinUI::WatchAd passes when it asks for the video.
    watch.object().AddComponent<RewardedVideoOffer>()->place = "WinBonusGems";
    UiBuilder in(watch.object());
    Skin::Icon(in, "Coin", IconKind::Coin, 80).Anchors({1, 0.5f}, {1, 0.5f}).At(-70, 6);
    // Shares its object name with the character panel's Continue button. WinUI::Close hides this
    // panel before it shows that one, so the name leads to the button in view.
    Skin::Button(w, kResultButtonName, "No thanks", ButtonStyle::Secondary)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .Pivot({0.5f, 0})
        .Size(480, 140)
        .At(0, 80)
        .Bind(win.btnNoThanks);
}

void BuildNewCharPanel(UiBuilder& ui, WinUI& win) {
    UiElement panel = ui.Node("PanelNewCard").Stretch().Bind(win.panelNewCard);
    UiBuilder p(panel.object());
    UiElement window = Window(p, "New character");
    UiBuilder w(window.object());
    UiElement frame = Top(Skin::Panel(w, "Frame", PanelStyle::Inset), -120).Size(460, 600);
    UiBuilder f(frame.object());
    // Two pictures lie on top of each other and get the same sprite from WinUI::ShowNewCharPanel:
    // a darkened one below and a full-colour one above, whose rising fill uncovers the character.
    f.Picture("Locked", {}).Stretch(20).WithColour({0.25f, 0.25f, 0.3f, 1.0f}).Bind(win.lockedChar);
    UiElement fill = f.Picture("Progress", {}).Stretch(20).Bind(win.processUnlockChar);
    auto* image = fill.object().GetComponent<Engine::UiImage>();
    image->filled = true;
    image->fillMethod = Engine::FillMethod::Vertical;
    image->fillOrigin = 0;  // fills from the bottom up
    Top(Skin::Label(w, "Percent", "0%", 110, TextStyle::Body), -740).Size(400, 130).Bind(win.percentNewChar);
    Top(Skin::Label(w, "BonusCaption", "Level bonus", 48, TextStyle::Body), -880).Size(800, 60);
    UiElement row = Top(w.Node("Bonus"), -940).Size(600, 100);
    UiBuilder r(row.object());
    Skin::Icon(r, "Coin", IconKind::Coin, 90).At(-110, 0);
    Skin::Label(r, "Amount", "+0", 80, TextStyle::Body)
        .Size(360, 100)
        .At(130, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(win.txtBonus);
    Skin::Button(w, kResultButtonName, "Continue", ButtonStyle::Primary)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .Pivot({0.5f, 0})
        .Size(520, 150)
        .At(0, 80)
        .WithFontSize(64)
        .Bind(win.btnContinue);
    // Stays hidden until WinUI::ShowNewCharPanel turns it on.
    panel.Active(false);
}

}  // namespace

// The WinUI component is added first because the panel builders write their controls into its
// references. The backdrop comes before the panels so that it lies beneath them. Sorting order 20
// keeps the screen under the settings panel's 40.
void BuildWinUI(Engine::World& world) {
    Skin::Paint(world.Get<Engine::RenderAssets>());
    UiBuilder ui = UiBuilder::Canvas(world, std::string(SceneNames::GetSceneName(SceneID::WinUI)), 20);
    auto* win = ui.parent().AddComponent<WinUI>();
    ScreenParts::Dim(ui, "Backdrop");
    BuildWinPanel(ui, *win);
    BuildNewCharPanel(ui, *win);
    BuildChestPanel(ui, *win);
}

void BuildLoseUI(Engine::World& world) {
    Skin::Paint(world.Get<Engine::RenderAssets>());
    UiBuilder ui = UiBuilder::Canvas(world, std::string(SceneNames::GetSceneName(SceneID::LoseUI)), 20);
    auto* lose = ui.parent().AddComponent<LoseUI>();
    ScreenParts::Dim(ui, "Backdrop");
    UiElement window = Window(ui, "Defeat", 800);
    UiBuilder w(window.object());
    // Binds the amount straight into LoseUI's reference, through the same row the win screen uses.
    CoinsRow(w, -130, "Coins earned", lose->txtMoneyCollect);
    Top(Skin::Label(w, "Text", "Your army was beaten. Upgrade it and try again!", 48, TextStyle::Body), -350)
        .Size(820, 140);
    Skin::Button(w, kResultButtonName, "Try again", ButtonStyle::Primary)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .Pivot({0.5f, 0})
        .Size(520, 150)
        .At(0, 80)
        .WithFontSize(64)
        .Bind(lose->btnNoThanks);
}

}  // namespace Kestrune
