// The browser's frame loop; see web_loop.h. Natively this file is empty.
#include "player/web_loop.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <memory>
#include <utility>

#include "platform/log.h"

namespace Kestrune::Player {

namespace {

struct BrowserLoop {
    std::unique_ptr<WindowedRun> run;
    std::function<void(int)> ended;
};

void Step(void* arg) {
    BrowserLoop& loop = *static_cast<BrowserLoop*>(arg);
    const bool going = loop.run->Frame();
    if (loop.run->frames() == 1)
        EM_ASM({
            if (Module.kestruneFirstFrame) Module.kestruneFirstFrame();
        });
    if (going) return;
    emscripten_cancel_main_loop();
    const int code = loop.run->Finish();
    if (loop.ended) loop.ended(code);
    EM_ASM(
        {
            if (Module.kestruneEnded) Module.kestruneEnded($0);
        },
        code);
}

}  // namespace

int RunInBrowser(Engine::World& world, const PlayerOptions& options, const WindowHooks& hooks,
                 std::function<void(int)> ended) {
    auto run = std::make_unique<WindowedRun>(world, options, hooks);
    if (!run->Start()) {
        EM_ASM({
            if (Module.kestruneEnded) Module.kestruneEnded(1);
        });
        return 1;
    }
    // Kept for the page's lifetime: the callback outlives main(). A frame rate of 0 means the
    // browser's animation frames, which follow the display and stop in a hidden tab.
    auto* loop = new BrowserLoop{std::move(run), std::move(ended)};
    emscripten_set_main_loop_arg(Step, loop, 0, false);
    Platform::Log::Info("player: running in the browser's frame loop");
    return 0;
}

}  // namespace Kestrune::Player

#endif
