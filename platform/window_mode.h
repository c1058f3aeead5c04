// The window's full-screen mode as the game sees it (the settings panel's switch). The desktop
// player installs one for its window; headless runs, tests and devices without a window mode
// install none, and the game then offers no such switch.
#pragma once

namespace Kestrune::Platform {

class WindowMode {
public:
    static constexpr const char* kServiceName = "WindowMode";
    virtual ~WindowMode() = default;

    virtual bool fullscreen() const = 0;
    // Asks for full screen (true) or a window (false); the change may take effect a frame later.
    virtual void SetFullscreen(bool on) = 0;
};

// Remembers the mode it was asked for (tests).
class MemoryWindowMode final : public WindowMode {
public:
    bool fullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool on) override { fullscreen_ = on; }

private:
    bool fullscreen_ = false;
};

}  // namespace Kestrune::Platform
