// LevelButton: one row of the tester's level list. It shows "{number} - {level name}" for the item
// it is given; the row of the level being played is greyed out, and a click on another starts that
// level (the profile's level number, then a reload of the level scene) and closes the list.
#pragma once

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/optimized_scroll_item.h"

namespace Kestrune {

class LevelButton final : public OptimizedScrollItem {
public:
    Engine::Ref<Engine::Text> text;      // its label; default: the Text at or below this object
    Engine::Ref<Engine::Button> button;  // the clickable part; default: the Button at or below it
    int _index = 0;                      // the item (0-based level table row) it shows

    LevelButton() = default;
    // A copy wires its own button when it wakes (the click action names the copy, not the original).
    LevelButton(const LevelButton& other)
        : OptimizedScrollItem(other), text(other.text), button(other.button), _index(other._index) {}

    void Awake() override;
    // Remembers the item, greys the row out when it is the running level, sets the label (the
    // name is empty for an index outside the level table).
    void OnVisible(int index) override;
    // Profile level = index + 1, the level scene reloaded, the enclosing LevelSelector closed.
    void OnClick();

private:
    void FindParts();
    uint32_t clickListener_ = 0;  // handle of the click action added by Awake, 0 for none
};

}  // namespace Kestrune
