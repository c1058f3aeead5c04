// The gallery's layout (top to bottom: the HUD's balances, a ribbon, the buttons, the icons, the
// controls) and the two small behaviours that keep it moving.
#include "framework/ui_gallery.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/time.h"
#include "engine/ui/toggle.h"
#include "engine/world.h"
#include "framework/counting_text.h"
#include "framework/skin.h"
#include "framework/skin_art.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

// Lays out one canvas that shows the skin's parts and keeps a few of them moving. Registration
// paints the skin, then stores a builder that fills the canvas section by section, with the panels
// hung at fixed distances below the top edge. One GalleryLoop sits on the canvas object; BuildHud
// and BuildControls hand it the counter and the timer image that it drives. Both behaviours run on
// unscaled time, so slowing the game does not slow them.
void UiSpin::Update() {
    glm::vec3 e = transform().eulerAngles();
    e.z += degreesPerSecond * Engine::Time::unscaledDeltaTime();
    transform().SetEulerAngles(e);
}

namespace {

// Every 2.5 s the coin balance counts up by a reward and the timer and the bar move on.
class GalleryLoop : public Engine::Component {
public:
    Engine::Ref<CountingText> coins;
    Engine::Ref<Engine::UiImage> timer;
    float waited = 0.0f;
    void Update() override {
        const float dt = Engine::Time::unscaledDeltaTime();
        waited += dt;
        if (Engine::UiImage* t = timer.Get()) t->SetFillAmount(1.0f - std::fmod(waited, 5.0f) / 5.0f);
        if (waited >= 2.5f && coins) {
            // Subtracting instead of setting 0 keeps the overshoot, so rewards hold their average
            // pace: at 2.6 the next wait starts from 0.1. At most one reward is given a frame, so
            // a long frame is made up over the next ones.
            waited -= 2.5f;
            // Adds to the target, not to the number on show, so a count still running loses
            // nothing: 12500, 13250, 14000.
            coins->CountTo(coins->target() + 750);
        }
    }
};

// Pins the element's top centre to the top centre of its parent, `y` below the edge. A later At
// replaces the position, which is how BuildHud moves its plates sideways.
UiElement Top(UiElement e, float y) {
    return e.Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).At(0, -y);
}

void BuildHud(UiBuilder& ui, GalleryLoop& loop) {
    UiElement coins = Top(Skin::Panel(ui, "CoinPlate", PanelStyle::Dark), 24).Size(360, 120).At(-300, -24);
    // A builder on the plate's own object: what it makes becomes a child of the plate and is
    // placed relative to it.
    UiBuilder c(coins.object());
    Skin::Icon(c, "CoinIcon", IconKind::Coin, 96).Anchors({0, 0.5f}, {0, 0.5f}).At(30, 4);
    UiElement amount = Skin::Label(c, "Coins", "0", 48, TextStyle::Counter).Stretch().At(36, 4);
    auto* counter = amount.object().AddComponent<CountingText>();
    // Sets the target the loop builds on, so the first reward counts to 13250.
    counter->CountTo(12500);
    loop.coins = counter;
    UiElement gems = Top(Skin::Panel(ui, "GemPlate", PanelStyle::Dark), 24).Size(300, 120).At(60, -24);
    UiBuilder g(gems.object());
    Skin::Icon(g, "GemIcon", IconKind::Gem, 88).Anchors({0, 0.5f}, {0, 0.5f}).At(30, 4);
    Skin::Label(g, "Gems", "250", 48, TextStyle::Counter).Stretch().At(30, 4);
    UiElement settings =
        Top(Skin::Button(ui, "Settings", "", ButtonStyle::Secondary), 24).Size(130, 120).At(400, -24);
    UiBuilder s(settings.object());
    Skin::Icon(s, "GearIcon", IconKind::Gear, 84).At(0, 6);
    Skin::Badge(s, "SettingsBadge", 3);
}

void BuildButtons(UiBuilder& ui) {
    UiElement panel = Top(Skin::Panel(ui, "ButtonsPanel", PanelStyle::Light), 300).Size(1040, 640);
    // Made on `ui`, not on the panel, with its middle at -300, where the panel's top edge lies:
    // half of the ribbon stands above the panel.
    Skin::Ribbon(ui, "Ribbon", "Kestrune UI").Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 0.5f}).At(0, -300);
    UiBuilder p(panel.object());
    const char* looks[] = {"Normal", "Pressed", "Disabled"};
    // The columns lie at x = -320, 0 and 320. The button grid below uses the same formula, so
    // change both together or the captions no longer stand over their buttons.
    for (int col = 0; col < 3; ++col) {
        Skin::Label(p, std::string("Look") + looks[col], looks[col], 36, TextStyle::Body)
            .Anchors({0.5f, 1}, {0.5f, 1})
            .At(-320.0f + 320.0f * static_cast<float>(col), -110);
    }
    struct Row {
        ButtonStyle style;
        const char* caption;
    };
    const Row rows[] = {{ButtonStyle::Primary, "Play"},
                        {ButtonStyle::Secondary, "Upgrade"},
                        {ButtonStyle::Video, "Free"},
                        {ButtonStyle::Close, ""}};
    // The bounds 4 and 3 repeat the lengths of `rows` and `looks`; a new style or look needs its
    // bound raised too.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Joins row and look, as in "PlayPressed"; a row without a caption goes by "Close".
            const std::string name =
                std::string(rows[row].caption[0] ? rows[row].caption : "Close") + looks[col];
            // Rows are 122 apart, from -200 down to -566. The last one is 104 high, so it ends at
            // about -618, inside the panel's 640.
            UiElement b = Skin::Button(p, name, rows[row].caption, rows[row].style)
                              .Anchors({0.5f, 1}, {0.5f, 1})
                              .At(-320.0f + 320.0f * static_cast<float>(col),
                                  -200.0f - 122.0f * static_cast<float>(row));
            // At 112 high, the wide buttons leave a gap of 10 between rows.
            if (rows[row].style != ButtonStyle::Close) b.Size(290, 112);
            if (rows[row].style == ButtonStyle::Close) b.Size(104, 104);
            // Column 0 keeps the look Skin::Button gave it.
            if (col > 0) Skin::ShowLook(b, col == 1 ? ButtonLook::Pressed : ButtonLook::Disabled);
        }
    }
}

void BuildIcons(UiBuilder& ui) {
    UiElement panel = Top(Skin::Panel(ui, "IconsPanel", PanelStyle::Light), 950).Size(1040, 470);
    UiBuilder p(panel.object());
    // Runs up to Count, so a kind added before it gets a slot without a change here. There are
    // five slots to a row: kind 7 falls in row 1, column 2, at x = 0 and y = -208. The third row
    // ends at -80 - 256 + 22 - 118 = -432, so the panel's 470 has room for 15 kinds and a
    // sixteenth needs a taller panel.
    for (int i = 0; i < static_cast<int>(IconKind::Count); ++i) {
        const auto kind = static_cast<IconKind>(i);
        const float x = -384.0f + 192.0f * static_cast<float>(i % 5),
                    y = -80.0f - 128.0f * static_cast<float>(i / 5);
        UiElement slot = Skin::Panel(p, "Slot" + std::string(IconName(kind)), PanelStyle::Inset)
                             .Anchors({0.5f, 1}, {0.5f, 1})
                             .Pivot({0.5f, 1})
                             .Size(170, 118)
                             .At(x, y + 22);
        UiBuilder s(slot.object());
        Skin::Icon(s, std::string(IconName(kind)), kind, 100);
        if (kind == IconKind::Chest) Skin::Badge(s, "ChestBadge", 12);
        if (kind == IconKind::Star) Skin::Badge(s, "StarBadge", 1);
    }
}

void BuildControls(UiBuilder& ui, GalleryLoop& loop) {
    UiElement panel = Top(Skin::Panel(ui, "ControlsPanel", PanelStyle::Dark), 1440).Size(1040, 460);
    UiBuilder p(panel.object());
    // The lucky wheel turns its picture: its corners are drawn where the turn puts them.
    UiElement wheel = p.Picture("Wheel", Engine::Sprite{std::string(SkinArt::kWheel), {}, {0, 0, 1, 1}, {}});
    wheel.Anchors({0, 0.5f}, {0, 0.5f}).Size(380, 380).At(240, -4);
    wheel.object().AddComponent<UiSpin>();
    // A sibling of the wheel, not its child, so it stays still while the wheel turns. The wheel's
    // top edge is at -4 + 190 = 186, and the pointer's middle lies just below it at 180.
    p.Picture("WheelPointer", Engine::Sprite{std::string(SkinArt::kWheelPointer), {}, {0, 0, 1, 1}, {}})
        .Anchors({0, 0.5f}, {0, 0.5f})
        .Size(60, 76)
        .At(240, 180);
    // Right: progress, a radial timer, switches, text over the scene.
    Skin::Label(p, "ProgressLabel", "Level 7  ·  7/10", 38, TextStyle::Light)
        .Anchors({1, 1}, {1, 1})
        .Pivot({1, 1})
        .At(-60, -52);
    Skin::ProgressBar(p, "Progress", 0.7f).Anchors({1, 1}, {1, 1}).Pivot({1, 1}).Size(520, 56).At(-60, -108);
    UiElement timerBack = p.Panel("TimerBack", Palette::kOutline)
                              .Anchors({1, 1}, {1, 1})
                              .Pivot({1, 1})
                              .Size(130, 130)
                              .At(-410, -200);
    timerBack.WithSprite(Engine::Sprite{std::string(SkinArt::kSwitchKnob), {}, {0, 0, 1, 1}, {}});
    timerBack.WithColour({0.3f, 0.35f, 0.5f, 1});
    UiBuilder t(timerBack.object());
    // Uses the same round picture as its back; the margin of 8 leaves the back showing as a rim.
    UiElement timer =
        t.Panel("Timer", Palette::kGold)
            .Stretch(8)
            .WithSprite(Engine::Sprite{std::string(SkinArt::kSwitchKnob), {}, {0, 0, 1, 1}, {}});
    auto* fill = timer.object().GetComponent<Engine::UiImage>();
    // The loop's SetFillAmount is meant for a filled image, so the mode, method and origin are set
    // before the image is handed over.
    fill->filled = true;
    fill->fillMethod = Engine::FillMethod::Radial360;
    fill->fillOrigin = 2;  // from the top, like a clock
    loop.timer = fill;
    Skin::Label(t, "TimerText", "5s", 40, TextStyle::Counter).Stretch();
    const struct {
        const char* name;
        IconKind icon;
        bool on;
        float y;
    } switches[] = {{"Sound", IconKind::Sound, true, -176},
                    {"Music", IconKind::Music, false, -264},
                    {"Vibration", IconKind::Vibration, true, -352}};
    // The rows are 88 apart and hang from their top right corners. A switch takes up x from -196
    // to -60, which leaves 34 between it and its icon, and the last row ends at -352 - 72 = -424,
    // inside the panel's 460.
    for (const auto& s : switches) {
        Skin::Icon(p, std::string(s.name) + "Icon", s.icon, 72)
            .Anchors({1, 1}, {1, 1})
            .Pivot({1, 1})
            .At(-230, s.y);
        Skin::Switch(p, std::string(s.name) + "Switch", s.on)
            .Anchors({1, 1}, {1, 1})
            .Pivot({1, 1})
            .Size(136, 72)
            .At(-60, s.y);
    }
}

void BuildGallery(Engine::World& world) {
    UiBuilder ui = UiBuilder::Canvas(world, "UiGallery");
    // Added before the sections are built, because two of them fill in its references.
    auto* loop = ui.parent().AddComponent<GalleryLoop>();
    // Made first, so that the sections and the loose pieces at the end lie over it.
    UiElement backdrop = ui.Panel("Backdrop", Palette::kWhite).Stretch();
    backdrop.WithSprite(Engine::Sprite{std::string(SkinArt::kBackdrop), {}, {0, 0, 1, 1}, {}});
    BuildHud(ui, *loop);
    BuildButtons(ui);
    BuildIcons(ui);
    BuildControls(ui, *loop);
    // The pointing hand of a tutorial, under the settings button; a reward in the title style over
    // the scene (here the backdrop), as after a coin fly-in.
    Skin::Icon(ui, "TutorialHand", IconKind::Hand, 110).Anchors({0.5f, 1}, {0.5f, 1}).At(430, -215);
    Skin::Label(ui, "Reward", "+750", 52, TextStyle::Title)
        .Anchors({0.5f, 1}, {0.5f, 1})
        .Size(160, 70)
        .At(272, -84);
}

}  // namespace

void RegisterUiGallery(Engine::World& world) {
    // Painting happens once here, at registration, and not each time the scene is built.
    Skin::Paint(world.Get<Engine::RenderAssets>());
    // The builder holds `world` by reference, so it must not run after that world is gone.
    world.scenes().Register(kUiGallerySceneName, [&world](Engine::Scene&) { BuildGallery(world); });
}

}  // namespace Kestrune
