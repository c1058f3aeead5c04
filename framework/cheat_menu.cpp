// The corner gesture and the menu's button actions.
#include "framework/cheat_menu.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/build_settings.h"
#include "framework/config.h"
#include "framework/experiment_manager.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "platform/assert.h"
#include "platform/log.h"

namespace Kestrune {

// Opens a hidden panel when the screen corners are tapped in a set order, and carries out its
// buttons' actions. Awake prepares the content, hides it and attaches the actions. From then on
// Update either refreshes the status line, when the canvas is enabled, or passes a new press to
// NoteTap. NoteTap scales the press, asks CornerAt which corner it hit and advances _counter, and
// the last match calls Show. The canvas's enabled flag is the only record of whether the menu is
// open.
CheatMenu::CheatMenu() : cornerMargin(BuildSettings::CheatCornerMargin()) {}

std::array<ScreenCorner, CheatMenu::kSequenceLength> CheatMenu::BuiltSequence() {
    const std::string_view digits = BuildSettings::CheatSequence();
    // CMake checks the form at configure time; this catches a build setting passed around it.
    KESTRUNE_ASSERT(digits.size() == kSequenceLength, "KESTRUNE_CHEAT_SEQUENCE must be ten digits 1 to 4");
    std::array<ScreenCorner, kSequenceLength> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        // A string that is too short is filled up with '1', so the read stays within digits even
        // where the assertion does not stop the program.
        const char c = i < digits.size() ? digits[i] : '1';
        // The digit is the enumerator's own number: '3' - '0' gives 3, BottomLeft. Renumbering
        // ScreenCorner would change what a build's sequence means. Other characters become
        // TopLeft.
        out[i] = static_cast<ScreenCorner>(c >= '1' && c <= '4' ? c - '0' : 1);
    }
    return out;
}

std::optional<ScreenCorner> CheatMenu::CornerAt(glm::vec2 point, glm::vec2 screen, float margin) {
    // Screen edges count as inside and the inner edge of the square does not: with a margin of 200
    // on a width of 1080, left is 0 up to but not including 200, and right is above 880 up to
    // 1080.
    const bool left = point.x >= 0.0f && point.x < margin;
    const bool right = point.x <= screen.x && point.x > screen.x - margin;
    const bool bottom = point.y >= 0.0f && point.y < margin;
    const bool top = point.y <= screen.y && point.y > screen.y - margin;
    // With a margin over half the screen a point can be both left and right, or top and bottom;
    // this order then prefers top and left.
    if (top && left) return ScreenCorner::TopLeft;
    if (top && right) return ScreenCorner::TopRight;
    if (bottom && left) return ScreenCorner::BottomLeft;
    if (bottom && right) return ScreenCorner::BottomRight;
    return std::nullopt;
}

bool CheatMenu::visible() const {
    const Engine::Canvas* c = canvas.Get();
    return c != nullptr && c->enabled();
}

void CheatMenu::Show() {
    if (Engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
    Platform::Log::Info("[CheatMenu] opened");
}

void CheatMenu::ToggleLevelList() {
    if (LevelSelector* list = levelSelector.Get()) {
        Engine::GameObject& go = list->gameObject();
        go.SetActive(!go.activeSelf());
    }
}

void CheatMenu::ToggleExperiments() {
    if (ExperimentSelector* chooser = experimentSelector.Get()) {
        Engine::GameObject& go = chooser->gameObject();
        go.SetActive(!go.activeSelf());
    }
}

void CheatMenu::Awake() {
    // Building comes first because it binds the fields that the rest of Awake hides and wires. A
    // canvas set beforehand is kept.
    if (canvas.IsNull()) BuildCheatMenuContent(*this);
    if (Engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
    // The lists have their own active flags, so they are closed separately; enabling the canvas
    // later then shows the strip without them.
    if (LevelSelector* list = levelSelector.Get()) list->gameObject().SetActive(false);
    if (ExperimentSelector* chooser = experimentSelector.Get()) chooser->gameObject().SetActive(false);
    WireButtons();
}

void CheatMenu::WireButtons() {
    // The actions hold a Ref and test it when pressed, instead of keeping a bare this.
    Engine::Ref<CheatMenu> self = this;
    const auto wire = [](Engine::Ref<Engine::Button>& button, const char* role,
                         std::function<void()> action) {
        if (Engine::Button* b = button.Get()) {
            b->onClick.AddListener(std::move(action));
        } else {
            // A missing button loses only its own action; the remaining ones are still wired.
            Platform::Log::Error("[CheatMenu] no {} button: set it with the menu's content", role);
        }
    };
    wire(restartButton, "restart", [] { SceneManager::ReloadScene(SceneID::Gameplay); });
    wire(prevButton, "previous level", [] {
        Profile::AddLevel(-1);  // the profile keeps it at least 1
        SceneManager::ReloadScene(SceneID::Gameplay);
    });
    wire(nextButton, "next level", [] {
        // The number changes before the reload, so the reloaded scene finds the new level in
        // Profile.
        Profile::AddLevel(1);
        SceneManager::ReloadScene(SceneID::Gameplay);
    });
    wire(levelButton, "level list", [self] {
        if (CheatMenu* m = self.Get()) m->ToggleLevelList();
    });
    wire(experimentButton, "experiment", [self] {
        if (CheatMenu* m = self.Get()) m->ToggleExperiments();
    });
}

void CheatMenu::NoteTap(glm::vec2 screenPixels, glm::vec2 screenSize) {
    // Written as a negated comparison so that NaN is refused along with zero and negative widths,
    // before the division.
    if (!(screenSize.x > 0.0f)) return;
    // One factor serves both axes, so corner areas stay square. On a 2160 by 3840 screen it is
    // 0.5: a tap at (2100, 100) becomes (1050, 50) on a 1080 by 1920 screen.
    const float toReference = kReferenceWidth / screenSize.x;
    const std::optional<ScreenCorner> corner =
        CornerAt(screenPixels * toReference, screenSize * toReference, cornerMargin);
    if (corner && *corner == sequence[static_cast<size_t>(_counter)]) {
        ++_counter;
    } else {
        // The failed tap is not tried as a new first tap: if the sequence starts 1, 2, then
        // tapping 1, 1, 2 leaves the counter at 0.
        _counter = 0;
    }
    if (_counter == kSequenceLength) Show();
}

void CheatMenu::Update() {
    Engine::World& world = gameObject().world();
    if (visible()) {
        if (Engine::Text* status = statusText.Get()) {
            status->SetText(fmt::format("Tester menu  -  level {}  -  {}", Profile::Level(),
                                        ExperimentName(ExperimentManager::ActiveExperiment())));
        }
        // Presses made while the menu is open never reach the sequence.
        return;
    }
    // The switch guards only the gesture; turning it off does not close a menu that is already
    // open.
    if (!Config::CheatEnabled() || !world.input().pointerDown()) return;
    // Corners of the safe area: the bottom ones sit on the banner's top edge (engine/safe_area.h).
    const glm::vec4 safe = world.input().safeArea().Rect(world.Get<Engine::UiSystem>().screenSize());
    // Moves the origin to the safe area's lower-left corner, which CornerAt expects. A press
    // outside the area falls below 0 or beyond the size, matches no corner and resets the
    // sequence.
    NoteTap(world.input().pointerPosition() - glm::vec2(safe.x, safe.y), {safe.z, safe.w});
}

}  // namespace Kestrune
