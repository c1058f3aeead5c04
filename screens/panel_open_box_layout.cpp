// The chest panel's layout: a window with the best reward at the top (its picture in a frame, its
// name beside it), the key row (three key slots, a key's mark filled while it is left, and the
// keys left in words), the 3 x 3 grid of boxes, and under it the three-more-keys video offer with
// its decline, or Continue. A closed box shows a chest; an opened one its gems and their number,
// or the best reward under a "BEST" strip. Everything sits above the ad banner's strip.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/skin.h"
#include "monetisation/ads.h"
#include "screens/panel_open_box.h"
#include "screens/win_ui.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

namespace {

constexpr float kWindowWidth = 980.0f, kWindowHeight = 1440.0f;  // canvas units
constexpr float kWindowY = 0.0f;                                 // between the HUD's balances and the banner
constexpr float kBoxSize = 248.0f;
constexpr float kBoxSpacing = 262.0f;
constexpr float kGridTop = -455.0f;  // from the window's top

UiElement Top(UiElement e, float y) {
    return e.Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).At(0, y);
}

UiElement Bottom(UiElement e, float x, float y) {
    return e.Anchors({0.5f, 0}, {0.5f, 0}).Pivot({0.5f, 0}).At(x, y);
}

// The box every box of the grid is copied from: a slot that is a button, with its closed chest,
// its opened gems and its best-reward face.
void BuildBox(UiBuilder& parent, PanelOpenBox& panel) {
    UiElement slot = Skin::Panel(parent, "BoxTemplate", PanelStyle::Inset).Size(kBoxSize, kBoxSize);
    Engine::GameObject& object = slot.object();
    auto* box = object.AddComponent<BoxKey>();
    auto* button = object.AddComponent<Engine::Button>();
    button->disabledColour = {1.0f, 1.0f, 1.0f, 1.0f};  // an opened box shows its prize, not a grey slot
    box->button = button;
    UiBuilder s(object);

    UiElement closed = s.Node("Chest").Stretch().Bind(box->chest);
    UiBuilder c(closed.object());
    Skin::Icon(c, "Picture", IconKind::Chest, 180).At(0, 14);
    UiElement cost = c.Node("Cost").Size(120, 56).At(0, -90);
    UiBuilder k(cost.object());
    Skin::Icon(k, "Key", IconKind::Key, 50).At(-30, 0);
    Skin::Label(k, "Text", "1", 44, TextStyle::Body).Size(60, 56).At(28, 0);

    UiElement gift = s.Node("Gift").Stretch().Bind(box->gift).Active(false);
    UiBuilder g(gift.object());
    Skin::Icon(g, "Gem", IconKind::Gem, 124).At(0, 32);
    Skin::Label(g, "Count", "0", 64, TextStyle::Body).Size(220, 76).At(0, -74).Bind(box->countTxt);

    UiElement best = s.Node("Best").Stretch().Bind(box->alphabet).Active(false);
    UiBuilder b(best.object());
    // The reward's picture at its own size, in a holder that fits it into the box.
    UiElement holder = b.Node("Holder").Size(10, 10).At(0, 2);
    holder.object().transform().SetLocalScale(glm::vec3(0.48f));
    UiBuilder h(holder.object());
    h.Picture("Reward", {}).Bind(box->imgBestReward);
    Skin::Label(b, "Name", "", 36, TextStyle::Body)
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, 46)
        .At(0, 6)
        .Bind(box->txtRewardName);
    Skin::Label(b, "MoreGems", "", 56, TextStyle::Body)
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, 66)
        .At(0, 4)
        .Bind(box->moreGemTxt)
        .Active(false);
    UiElement strip =
        b.Panel("Strip", Palette::kRed).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-16, 52).At(0, -8);
    strip.object().GetComponent<Engine::UiImage>()->raycastTarget = false;
    UiBuilder t(strip.object());
    Skin::Label(t, "Text", "BEST!", 40, TextStyle::Button).Stretch();

    slot.Active(false);
    panel.boxPref = &object;
}

void BuildTop(UiBuilder& w, PanelOpenBox& panel) {
    UiElement frame = Top(Skin::Panel(w, "BestFrame", PanelStyle::Inset), -30).Size(230, 290).At(-330, -30);
    UiBuilder f(frame.object());
    // A little low in its frame: its hop rises 50 above where it rests.
    f.Picture("BestReward", {}).At(0, -24).Bind(panel.imgBestReward);
    Top(Skin::Label(w, "BestCaption", "Best reward", 46, TextStyle::Body), -60).Size(600, 60).At(120, -60);
    Top(Skin::Label(w, "BestName", "", 58, TextStyle::Body), -130)
        .Size(600, 72)
        .At(120, -130)
        .Bind(panel.txtBestReward);
    Top(Skin::Label(w, "BestHint", "It is in one of the boxes!", 40, TextStyle::Body), -220)
        .Size(600, 56)
        .At(120, -220);
}

void BuildKeys(UiBuilder& w, PanelOpenBox& panel) {
    constexpr float y = -335.0f;
    for (int i = 0; i < PanelOpenBox::kKeys; ++i) {
        UiElement slot = Top(Skin::Panel(w, "Key" + std::to_string(i), PanelStyle::Inset), y)
                             .Size(110, 110)
                             .At(-340.0f + 125.0f * static_cast<float>(i), y);
        UiBuilder s(slot.object());
        Skin::Icon(s, "Filled", IconKind::Key, 92);  // child 0: the filled mark
        Skin::Icon(s, "Empty", IconKind::Key, 92).WithColour({1, 1, 1, 0.22f});
        panel.listKey.emplace_back(&slot.object());
    }
    Top(Skin::Label(w, "KeysLeft", "", 52, TextStyle::Body), y - 20)
        .Size(440, 70)
        .At(220, y - 20)
        .WithAlignment(Engine::TextAlignment::MiddleLeft)
        .Bind(panel.txtKeys);
}

void BuildControls(UiBuilder& w, PanelOpenBox& panel) {
    UiElement more =
        Bottom(Skin::Button(w, kChestMoreKeysButtonName, "3 more keys", ButtonStyle::Video), -160, 30)
            .Size(560, 150)
            .WithFontSize(56)
            .Bind(panel.getMore)
            .Active(false);
    more.object().AddComponent<RewardedVideoOffer>()->place = "Add3Key";
    Bottom(Skin::Button(w, kChestDeclineButtonName, "No thanks", ButtonStyle::Secondary), 300, 30)
        .Size(320, 150)
        .WithFontSize(48)
        .Bind(panel.notks)
        .Active(false);
    Bottom(Skin::Button(w, kResultButtonName, "Continue", ButtonStyle::Primary), 0, 30)
        .Size(520, 150)
        .WithFontSize(64)
        .Bind(panel.goNext)
        .Active(false);
}

}  // namespace

void BuildChestPanel(UiBuilder& ui, WinUI& win) {
    UiElement root = ui.Node("PanelOpenChest").Stretch().Bind(win.panelOpenChest);
    auto* panel = root.object().AddComponent<PanelOpenBox>();
    panel->winUI = &win;
    panel->boxSpacing = kBoxSpacing;
    UiBuilder p(root.object());
    UiElement window =
        Skin::Panel(p, "Window", PanelStyle::Light).Size(kWindowWidth, kWindowHeight).At(0, kWindowY);
    Skin::Ribbon(p, "Ribbon", "Open the chest!").At(0, kWindowY + kWindowHeight * 0.5f);
    UiBuilder w(window.object());
    BuildTop(w, *panel);
    BuildKeys(w, *panel);
    UiElement grid =
        Top(w.Node("Boxes"), kGridTop).Size(kBoxSpacing * 3, kBoxSpacing * 3).Bind(panel->content);
    UiBuilder g(grid.object());
    BuildBox(g, *panel);
    BuildControls(w, *panel);
    root.Active(false);
}

}  // namespace Kestrune
