// SDL events into the engine: mouse and touch as the primary pointer (pixels, origin at the
// bottom-left, so SDL's y is flipped), keys as Engine::Key, Escape (and Android's back) as the back
// action, and window focus as the application-paused hook. Window actions (quit, F11) are
// reported back to the main loop.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input.h"

namespace Kestrune::Engine {
class World;
}

namespace Kestrune::Player {

// The engine key of an SDL key code (Key::Unknown for keys the game does not use).
Engine::Key KeyFromSdl(SDL_Keycode key);

struct WindowActions {
    bool quit = false;
    bool toggleFullscreen = false;
    std::optional<bool> paused;  // set when focus was lost (true) or regained (false)
};

class SdlInput {
public:
    explicit SdlInput(Engine::World& world) : world_(world) {}

    // Feeds one event; `width` x `height` is the window's drawable size in pixels.
    void Handle(const SDL_Event& event, int width, int height, WindowActions& actions);
    // Drawable pixels per window coordinate (above 1 on high-density screens, where SDL reports
    // the mouse in window coordinates); default 1.
    void SetPixelScale(glm::vec2 scale) { scale_ = scale; }

private:
    Engine::World& world_;
    std::optional<SDL_FingerID> primaryFinger_;
    glm::vec2 scale_{1.0f, 1.0f};
    bool paused_ = false;
};

}  // namespace Kestrune::Player
