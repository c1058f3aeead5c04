// The desktop window's full-screen mode for the game's settings (Platform::WindowMode). The window
// loop owns the window and toggles it on F11; this asks it to through the same key, so the loop's
// own state and F11 stay in step whichever way the player switches.
#pragma once

#include "platform/window_mode.h"

namespace Kestrune::Player {

class SdlWindowMode final : public Platform::WindowMode {
public:
    // The current GL window's mode (false before the window exists).
    bool fullscreen() const override;
    // Posts an F11 press to the window loop when the mode differs; the change comes next frame.
    void SetFullscreen(bool on) override;
};

}  // namespace Kestrune::Player
