// Button: runs its click listeners when pressed and released over it while interactive.
#pragma once

#include "engine/ui/selectable.h"

namespace Kestrune::Engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    // Clicks from code (a keyboard shortcut, a test): same rules as the pointer.
    void Click();
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace Kestrune::Engine
