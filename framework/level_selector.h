// LevelSelector: the tester's list of every level of the level table, a recycling vertical list of
// LevelButton rows. When it starts it sizes itself for the table; each time it is shown it scrolls
// so that the level being played is at the top.
#pragma once

#include "framework/optimized_scroll_view.h"

namespace Kestrune {

class LevelSelector final : public OptimizedScrollViewY {
public:
    LevelSelector() = default;
    LevelSelector(const LevelSelector&) = default;

    // Init(number of level names); an unreadable level table is logged and gives an empty list.
    void Start() override;
    // MoveTo(Profile level - 1), kept where the last rows still fill the viewport (a level past
    // the table's end, which play cycles through, would scroll the list off its end).
    void OnEnable() override;

private:
    void ShowCurrentLevel();
    bool started_ = false;
};

}  // namespace Kestrune
