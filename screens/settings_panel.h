// The settings panel: a popup of its own over the home screen with the three switches the player
// keeps (sound effects, music, vibration: Preference, remembered across runs), full screen on the
// desktop (when the player installed a Platform::WindowMode) and the game's version. The music
// switch starts and stops the game's music at once. It pops in over a dimmed screen; the close
// button, a tap on the dimmed screen or the back key (Escape) closes it.
//
// SettingsGear is its opener: a gear button that shows while the level waits under the home
// screen (before the run) with no HUD panel over it, and opens the panel on a press or on the
// back key.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"

namespace Kestrune {

class SettingsPanel final : public Engine::Component {
public:
    // Object names (tests and the bot press them by name).
    static constexpr const char* kCloseName = "SettingsClose";
    static constexpr const char* kSfxName = "SettingsSfx";
    static constexpr const char* kMusicName = "SettingsMusic";
    static constexpr const char* kVibrationName = "SettingsVibration";
    static constexpr const char* kFullscreenName = "SettingsFullscreen";
    static constexpr int kSortingOrder = 40;  // over the home screen, the HUD and the result screens

    Engine::Ref<Engine::Toggle> sfxSwitch, musicSwitch, vibrationSwitch;
    Engine::Ref<Engine::Toggle> fullscreenSwitch;  // null when there is no window mode
    Engine::Ref<Engine::Text> versionText;
    Engine::Ref<Engine::GameObject> window;  // the part that pops

    // Builds the panel in the world's current scene, or returns the one open.
    static SettingsPanel* Open(Engine::World& world);
    // The panel open in this world, or null.
    static SettingsPanel* Find(Engine::World& world);

    void Close();
    bool closing() const { return closing_; }

    void Start() override;
    // The back key closes it (not in the frame it opened in, whose key press opened it).
    void Update() override;

private:
    Engine::Tween tween_;
    bool closing_ = false;
    uint64_t openedFrame_ = 0;
};

class SettingsGear final : public Engine::Component {
public:
    static constexpr const char* kGearName = "SettingsGear";

    Engine::Ref<Engine::GameObject> button;  // shown before the run only

    // Shows the gear while the level waits (or there is no level); the back key opens the panel
    // while the gear shows and nothing else is open over the screens.
    void Update() override;
};

// Adds the gear (a square button, `size` canvas units) under `parent`, anchored to its top-right
// corner; returns the gear's holder, to place it with At.
Engine::UiElement AddSettingsGear(Engine::UiBuilder& parent, float size = 130.0f);

// Canvas units from the screen's top-right corner to the gear's: under the HUD's balances.
inline constexpr float kSettingsGearRight = 36.0f, kSettingsGearTop = 170.0f;

}  // namespace Kestrune
