// CheatMenu: the hidden tester menu. It stays invisible until ten taps on the screen corners have
// been entered in the order the build defines (BuildSettings::CheatSequence, corner squares of
// BuildSettings::CheatCornerMargin), and only while Config::CheatEnabled(); then it stays visible
// for the rest of the run and offers: restart the level, the level number down or up, a list of
// every level to jump to, and the experiment variant chooser.
//
// Taps are measured on a reference scale where the screen is 1080 units wide (y up); a press
// anywhere but the corner expected next (a wrong corner, the middle of the screen) restarts the
// sequence. Its content (a canvas above every screen) is built when it wakes unless it was set.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "framework/experiment_selector.h"
#include "framework/level_selector.h"
#include "framework/singleton.h"

namespace Kestrune {

enum class ScreenCorner : int32_t { TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

class CheatMenu final : public Singleton<CheatMenu> {
public:
    static constexpr int kSequenceLength = 10;
    static constexpr float kReferenceWidth = 1080.0f;  // reference units across the screen
    // Object names of the menu's buttons (tests and tools press them by name).
    static constexpr const char* kRestartName = "CheatRestart";
    static constexpr const char* kPrevName = "CheatPrevLevel";
    static constexpr const char* kNextName = "CheatNextLevel";
    static constexpr const char* kLevelsName = "CheatLevels";
    static constexpr const char* kExperimentsName = "CheatExperiments";
    static constexpr const char* kFoldName = "CheatFold";  // folds the strip into a small tab
    static constexpr const char* kTabName = "CheatTab";    // unfolds it

    Engine::Ref<Engine::Canvas> canvas;  // disabled (the menu hidden) until the gesture
    Engine::Ref<Engine::Button> restartButton, prevButton, nextButton, levelButton, experimentButton;
    Engine::Ref<LevelSelector> levelSelector;            // hidden at start
    Engine::Ref<ExperimentSelector> experimentSelector;  // hidden at start
    Engine::Ref<Engine::Text> statusText;                // optional: the level and the variant
    int _counter = 0;                                    // taps of the sequence matched so far

    // The gesture, from the build settings; a test may change them before the first tap.
    std::array<ScreenCorner, kSequenceLength> sequence = BuiltSequence();
    float cornerMargin;  // reference units, default BuildSettings::CheatCornerMargin()

    CheatMenu();

    // The corner a point lies in (reference units, origin bottom-left, y up, on a screen
    // `screen` reference units big), or none.
    static std::optional<ScreenCorner> CornerAt(glm::vec2 point, glm::vec2 screen, float margin);
    // The build's sequence (BuildSettings::CheatSequence, digits 1 to 4).
    static std::array<ScreenCorner, kSequenceLength> BuiltSequence();

    bool visible() const;
    // Enables the canvas (the gesture's end; also for a tester's build that wants it at once).
    void Show();
    void ToggleLevelList();
    void ToggleExperiments();

    // Builds the content when none was set, hides the two lists and wires the buttons.
    void Awake() override;
    // While hidden and enabled by Config: matches this frame's press against the sequence.
    // While visible: keeps the status line current.
    void Update() override;

private:
    void WireButtons();
    void NoteTap(glm::vec2 screenPixels, glm::vec2 screenSize);
};

// Builds the menu's default content under `menu`'s object and binds its fields (cheat_menu_layout).
void BuildCheatMenuContent(CheatMenu& menu);

}  // namespace Kestrune
