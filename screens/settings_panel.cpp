// The settings panel's layout and behaviour, and the gear that opens it.
#include "screens/settings_panel.h"

#include <functional>
#include <string>

#include "battle/game_controller.h"
#include "engine/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "framework/preference.h"
#include "framework/scene_base.h"
#include "framework/scene_manager.h"
#include "framework/skin.h"
#include "framework/sound_manager.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/window_mode.h"
#include "screens/global_ui.h"
#include "screens/screen_parts.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiElement;

namespace {

constexpr float kWindowWidth = 860.0f, kRowHeight = 150.0f;  // canvas units
constexpr float kPopSeconds = 0.25f;                         // real time, in and out

// One test for the back key and Escape, shared by the panel, which closes on it, and the gear,
// which opens on it.
bool BackPressed(Engine::World& world) {
    const Engine::Input& input = world.input();
    return input.backPressed() || input.keyDown(Engine::Key::Escape);
}

// One row: an icon, the caption and a switch at the right; `changed` runs on every flip.
Engine::Toggle* AddRow(UiBuilder& list, int index, const char* name, IconKind icon, const char* caption,
                       bool on, std::function<void(bool)> changed) {
    // A row is 20 units shorter than the step between rows, which makes the gap: row 2 starts at
    // -300, is 130 high and ends at -430, and row 3 starts at -450.
    UiElement row = Skin::Panel(list, std::string(name) + "Row", PanelStyle::Inset)
                        .Anchors({0.5f, 1}, {0.5f, 1})
                        .Pivot({0.5f, 1})
                        .Size(kWindowWidth - 80, kRowHeight - 20)
                        .At(0, -kRowHeight * static_cast<float>(index));
    UiBuilder r(row.object());
    Skin::Icon(r, "Icon", icon, 96).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(24, 0);
    Skin::Label(r, "Caption", caption, 52, TextStyle::Body)
        .Anchors({0, 0.5f}, {0, 0.5f})
        .Pivot({0, 0.5f})
        .Size(420, 80)
        .At(140, 0)
        .WithAlignment(Engine::TextAlignment::MiddleLeft);
    UiElement toggle = Skin::Switch(r, name, on).Anchors({1, 0.5f}, {1, 0.5f}).Pivot({1, 0.5f}).At(-30, 0);
    auto* t = toggle.object().GetComponent<Engine::Toggle>();
    // Attached only after the switch has been created with its starting value, so building the row
    // does not run `changed`.
    t->onValueChanged.AddListener(std::move(changed));
    return t;
}

// Each switch starts from the stored or current value and writes the new one back from its own
// listener, so there is nothing to save when the panel closes.
void BuildSwitches(UiBuilder& list, SettingsPanel& panel, Platform::WindowMode* windowMode) {
    panel.sfxSwitch = AddRow(list, 0, SettingsPanel::kSfxName, IconKind::Sound, "Sound effects",
                             Preference::SfxOn(), [](bool on) { Preference::SetSfxOn(on); });
    panel.musicSwitch = AddRow(list, 1, SettingsPanel::kMusicName, IconKind::Music, "Music",
                               Preference::MusicOn(), [](bool on) {
                                   Preference::SetMusicOn(on);
                                   SoundManager::RefreshMusic();  // heard at once, not next frame
                               });
    panel.vibrationSwitch =
        AddRow(list, 2, SettingsPanel::kVibrationName, IconKind::Vibration, "Vibration",
               Preference::VibrationOn(), [](bool on) { Preference::SetVibrationOn(on); });
    // Without a window mode there is no fourth row and fullscreenSwitch stays null. Open makes the
    // same test for the number of rows, and the two must agree.
    if (windowMode == nullptr) return;
    panel.fullscreenSwitch = AddRow(list, 3, SettingsPanel::kFullscreenName, IconKind::Arrow, "Full screen",
                                    windowMode->fullscreen(), [](bool on) {
                                        // Looked up again at the flip instead of capturing
                                        // `windowMode`, so the listener does not depend on that
                                        // pointer staying valid.
                                        if (auto* mode = Platform::Service<Platform::WindowMode>::TryGet())
                                            mode->SetFullscreen(on);
                                    });
}

}  // namespace

SettingsPanel* SettingsPanel::Find(Engine::World& world) {
    for (SettingsPanel* panel : world.FindObjectsOfType<SettingsPanel>()) {
        // A closing panel still exists until its shrink ends. Skipping it lets a new panel open
        // during that time.
        if (!panel->closing()) return panel;
    }
    return nullptr;
}

SettingsPanel* SettingsPanel::Open(Engine::World& world) {
    // Keeps to one open panel: a second press on the gear gets the panel already up.
    if (SettingsPanel* open = Find(world)) return open;
    Skin::Paint(world.Get<Engine::RenderAssets>());
    UiBuilder ui = UiBuilder::Canvas(world, "SettingsPanel", kSortingOrder);
    auto* panel = ui.parent().AddComponent<SettingsPanel>();
    // Update compares against this frame, so that the key press which opened the panel does not
    // close it again.
    panel->openedFrame_ = static_cast<uint64_t>(world.time().frameCount);
    // The listeners below hold this reference and test it on every click, so they do nothing once
    // the panel is gone.
    Engine::Ref<SettingsPanel> self = panel;
    auto* backdrop = ScreenParts::Dim(ui, "Backdrop").object().AddComponent<Engine::Button>();
    backdrop->pressScale = 1.0f;  // the dimmed screen does not shrink under the finger
    backdrop->onClick.AddListener([self] {
        if (SettingsPanel* p = self.Get()) p->Close();
    });
    Platform::WindowMode* windowMode = Platform::Service<Platform::WindowMode>::TryGet();
    const int rows = windowMode != nullptr ? 4 : 3;
    // Three rows give 780 and four give 930. The rows begin 150 below the top, which leaves 180
    // under them for the version line (60 high, 50 above the bottom edge).
    const float height = 330.0f + kRowHeight * static_cast<float>(rows);
    UiElement window = Skin::Panel(ui, "Window", PanelStyle::Light).Size(kWindowWidth, height).At(0, 80);
    panel->window = &window.object();
    UiBuilder w(window.object());
    UiElement list = w.Node("Rows")
                         .Anchors({0.5f, 1}, {0.5f, 1})
                         .Pivot({0.5f, 1})
                         .Size(kWindowWidth, kRowHeight * static_cast<float>(rows))
                         .At(0, -150);
    UiBuilder l(list.object());
    BuildSwitches(l, *panel, windowMode);
    Skin::Label(w, "Version", std::string("Version ") + KESTRUNE_VERSION, 40, TextStyle::Body)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .Pivot({0.5f, 0})
        .Size(kWindowWidth - 80, 60)
        .At(0, 50)
        .Bind(panel->versionText);
    Skin::Ribbon(w, "Ribbon", "Settings").Anchors({0.5f, 1}, {0.5f, 1}).At(0, -8);
    Skin::Button(w, kCloseName, "", ButtonStyle::Close).Anchors({1, 1}, {1, 1}).At(-30, -30).OnClick([self] {
        if (SettingsPanel* p = self.Get()) p->Close();
    });
    return panel;
}

// Pops the window from 0.6 to full size, with OutBack carrying it slightly past 1 before it
// settles. Real time keeps the motion independent of the game's time scale. The tween is kept so
// that Close can stop it.
void SettingsPanel::Start() {
    Engine::GameObject* popped = window.Get();
    if (popped == nullptr) return;
    popped->transform().SetLocalScale(glm::vec3(0.6f));
    tween_ = gameObject()
                 .world()
                 .Get<Engine::TweenService>()
                 .Scale(popped->transform(), 1.0f, kPopSeconds)
                 .SetEase(Engine::Ease::OutBack)
                 .SetRealTime();
}

// Starts the way out: the shrink runs first and its completion destroys the panel's object. From
// the first call on, Find no longer returns this panel.
void SettingsPanel::Close() {
    // The close button, the backdrop and the back key all end here; later calls must not start a
    // second shrink.
    if (closing_) return;
    closing_ = true;
    // The pop-in may still be running, and two tweens would then drive the same scale.
    tween_.Kill();
    Engine::World& world = gameObject().world();
    Engine::GameObject* popped = window.Get();
    // With no window there is nothing to shrink and no completion to wait for, so the object goes
    // at once.
    if (popped == nullptr) {
        world.Destroy(&gameObject());
        return;
    }
    Engine::Ref<SettingsPanel> self = this;
    // The way out is quicker than the way in: 0.25 x 0.6 = 0.15 seconds.
    tween_ = world.Get<Engine::TweenService>()
                 .Scale(popped->transform(), 0.6f, kPopSeconds * 0.6f)
                 .SetEase(Engine::Ease::InBack)
                 .SetRealTime()
                 .OnComplete([self] {
                     // The panel may have been destroyed by other means while it shrank, hence the
                     // test before its object is used.
                     if (SettingsPanel* p = self.Get()) p->gameObject().world().Destroy(&p->gameObject());
                 });
}

void SettingsPanel::Update() {
    Engine::World& world = gameObject().world();
    if (closing_ || static_cast<uint64_t>(world.time().frameCount) == openedFrame_) return;
    if (BackPressed(world)) Close();
}

void SettingsGear::Update() {
    Engine::GameObject* gear = button.Get();
    if (gear == nullptr) return;
    const GameController* controller = GameController::Instance();
    // Under a HUD panel the gear would peek out beside the panel's own close button.
    const GlobalUI* hud = GlobalUI::Instance();
    // A missing controller or HUD does not hold the gear back; only a level that is past waiting,
    // or a HUD panel that is up, hides it.
    const bool show = (controller == nullptr || controller->currentState == GameState::Wait) &&
                      (hud == nullptr || !hud->AnyPanelUp());
    if (gear->activeSelf() != show) gear->SetActive(show);
    // The gear's own flag can be on while a parent is switched off. It is not on screen then, and
    // the back key must not open the panel.
    if (!show || !gear->activeInHierarchy()) return;
    Engine::World& world = gameObject().world();
    if (!BackPressed(world) || SettingsPanel::Find(world) != nullptr) return;
    const SceneManager* manager = SceneManager::Instance();
    if (manager != nullptr && !manager->visiblePopups().empty()) return;  // the back key is theirs
    SettingsPanel::Open(world);
}

UiElement AddSettingsGear(UiBuilder& parent, float size) {
    UiElement holder = parent.Node("Settings").Anchors({1, 1}, {1, 1}).Pivot({1, 1}).Size(size, size);
    UiBuilder h(holder.object());
    UiElement gear = Skin::Button(h, SettingsGear::kGearName, "", ButtonStyle::Secondary).Stretch();
    UiBuilder g(gear.object());
    // The icon scales with the button: the default size of 130 gives a picture of 91 units.
    Skin::Icon(g, "Icon", IconKind::Gear, size * 0.7f).At(0, 4);
    // The world is looked up at the click, so the listener keeps no pointer to it.
    gear.OnClick([] {
        if (Engine::World* world = Engine::World::Current()) SettingsPanel::Open(*world);
    });
    // The component sits on the holder, not on the button it hides: switching the button off
    // leaves the holder active, so a later Update can show the gear again.
    holder.object().AddComponent<SettingsGear>()->button = &gear.object();
    return holder;
}

}  // namespace Kestrune
