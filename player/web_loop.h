// The browser's frame loop, in the WebAssembly build only: the page calls one frame of the
// windowed run per animation frame (a blocking loop would freeze the tab), and tells the page
// when the first frame is up and when the run has ended, through the page's Module hooks
// (web/index.html).
#pragma once

#include <functional>

#include "player/player_app.h"

namespace Kestrune::Player {

#ifdef __EMSCRIPTEN__
// Opens the window and starts the frame callback, then returns at once: 0, or 1 when no window or
// WebGL 2 context could be made. `world`, `options` and `hooks` must live for the page's lifetime;
// after the last frame `ended` gets the run's exit code.
int RunInBrowser(Engine::World& world, const PlayerOptions& options, const WindowHooks& hooks,
                 std::function<void(int)> ended);
#endif

}  // namespace Kestrune::Player
