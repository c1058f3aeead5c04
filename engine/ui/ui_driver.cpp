// Finding buttons as a player sees them, and pressing them through the pointer.
#include "engine/ui/ui_driver.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace Kestrune::Engine {

namespace {

// The caption of a button: the first active label at or below it.
std::string CaptionOf(const Selectable& s) {
    // Passing false leaves inactive labels out, so a hidden caption can't be used to find a
    // button.
    const Text* text = s.gameObject().GetComponentInChildren<Text>(false);
    return text != nullptr ? text->text : std::string();
}

glm::vec2 ScreenMiddle(const Selectable& s) {
    const auto* rt = s.gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    // Without a rectangle or a canvas there is no position; -1, -1 lies off the screen, where the
    // bounds test in Pressable would refuse it.
    if (rt == nullptr || canvas == nullptr) return glm::vec2(-1.0f);
    const UiLayout l = rt->layout();
    // Uses the rectangle's centre, not its pivot, so a button pivoted at an edge is still pressed
    // in its middle. The point goes from element to canvas units, then to pixels.
    return canvas->scale().ToScreen(l.toCanvas.Apply(l.rect.center()));
}

// Whether a player could press it now.
bool Pressable(World& world, Selectable& s) {
    if (!s.acceptsPointer()) return false;
    const auto* rt = s.gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    const UiSystem* ui = world.TryGet<UiSystem>();
    if (canvas == nullptr || ui == nullptr) return false;
    const auto drawn = ui->DrawOrder();
    if (std::find(drawn.begin(), drawn.end(), canvas) == drawn.end()) return false;
    // A button without a target graphic passes; one whose drawn opacity is 0.01 or less counts as
    // faded out.
    if (const Graphic* g = s.targetGraphic.Get(); g != nullptr && g->drawnColour().w <= 0.01f) return false;
    const glm::vec2 p = ScreenMiddle(s);
    const glm::vec2 screen = ui->screenSize();
    if (p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y) return false;
    // Under the banner a press goes to the banner (engine/safe_area.h).
    if (!world.input().safeArea().Contains(p)) return false;
    // Only the middle decides: a button overlapped at one side still counts, while one covered at
    // its centre does not, even if its edges show.
    return ui->TargetAt(p) == &s;
}

std::string Describe(const Selectable& s) {
    const std::string caption = CaptionOf(s);
    return caption.empty() ? fmt::format("'{}'", s.gameObject().name())
                           : fmt::format("'{}' (\"{}\")", s.gameObject().name(), caption);
}

}  // namespace

std::vector<Selectable*> UiDriver::FindAll(World& world, std::string_view nameOrCaption) {
    std::vector<Selectable*> out;
    for (Selectable* s : world.FindObjectsOfType<Selectable>()) {
        // Names and captions must match exactly, case included. They are compared first, so the
        // costlier draw order and hit tests run only for candidates. A button matching by both is
        // listed once.
        if ((s->gameObject().name() == nameOrCaption || CaptionOf(*s) == nameOrCaption) &&
            Pressable(world, *s))
            out.push_back(s);
    }
    return out;
}

UiPressResult UiDriver::Find(World& world, std::string_view nameOrCaption) {
    UiPressResult result;
    const std::vector<Selectable*> found = FindAll(world, nameOrCaption);
    // Only this branch sets button, so ok() is false for both no match and several.
    if (found.size() == 1) {
        result.button = found[0];
        result.screenPoint = ScreenMiddle(*found[0]);
        return result;
    }
    std::vector<std::string> names;
    if (found.empty()) {
        // Lists what could be pressed instead, so a misspelt name can be told from a button that
        // is hidden or covered.
        for (Selectable* s : world.FindObjectsOfType<Selectable>()) {
            if (Pressable(world, *s)) names.push_back(Describe(*s));
        }
        result.error = fmt::format(
            "UiDriver: no button named or captioned '{}' that a player could press (active, interactable, on "
            "screen and not covered); pressable now: {}",
            nameOrCaption, names.empty() ? std::string("none") : fmt::format("{}", fmt::join(names, ", ")));
    } else {
        for (Selectable* s : found)
            names.push_back(Describe(*s));
        // Two buttons captioned "Close" but named "CloseShop" and "CloseMap" end here when asked
        // for by caption; either object name finds just one.
        result.error =
            fmt::format("UiDriver: {} buttons match '{}': {}; give them names apart and press by name",
                        found.size(), nameOrCaption, fmt::join(names, ", "));
    }
    return result;
}

UiPressResult UiDriver::Press(World& world, std::string_view nameOrCaption) {
    UiPressResult result = Find(world, nameOrCaption);
    if (!result.ok()) return result;
    // Down and up go in together at one point, in that order. The returned result says the button
    // was found, not that its click has run, so callers must let a frame pass before checking the
    // effect.
    world.input().FeedPointerDown(result.screenPoint);
    world.input().FeedPointerUp(result.screenPoint);
    return result;
}

}  // namespace Kestrune::Engine
