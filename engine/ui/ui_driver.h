// UiDriver: finds a button as a player sees it and presses it through the same pointer input a
// person gives. Tests and the autoplay bot say which button by its object name or its caption
// ("Continue"); only buttons that a player could press count: active, enabled and interactable,
// on a drawn canvas, not wholly faded out, and the topmost element at their middle (not covered
// by a popup, not scrolled out of a list). None or several matching is an error that names what
// was there.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Engine {

class World;
class Selectable;

struct UiPressResult {
    Selectable* button = nullptr;  // the one button found, null on error
    glm::vec2 screenPoint{0.0f};   // where it is pressed: its middle, screen pixels
    std::string error;             // one line when none or several match
    bool ok() const { return button != nullptr; }
};

class UiDriver {
public:
    // Every pressable button whose object name or caption is `nameOrCaption`, in drawing order.
    static std::vector<Selectable*> FindAll(World& world, std::string_view nameOrCaption);
    // The one such button, or an error naming the pressable buttons there are (none) or the
    // matches (several).
    static UiPressResult Find(World& world, std::string_view nameOrCaption);
    // Finds the button and feeds a press and a release at its middle into the world's input; the
    // click happens in the next frame, as a tap's would.
    static UiPressResult Press(World& world, std::string_view nameOrCaption);
};

}  // namespace Kestrune::Engine
