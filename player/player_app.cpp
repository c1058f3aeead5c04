// The window loop. Each frame: events into input, World::Frame (which ends with the render hook
// drawing into the offscreen target), the screenshot if its time has come, the copy to the window
// and the swap, then sleep to the frame cap.
#include "player/player_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/headless_runner.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "platform/log.h"
#include "player/gl_renderer.h"
#include "player/png_file.h"
#include "player/sdl_input.h"

namespace Kestrune::Player {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps SDL's video subsystem, the window and the context for as long as it lives.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

bool Open(Window& w, const PlayerOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Platform::Log::Error(
            "player: no video ({}); without a display run scripts/play.sh, or set SDL_VIDEODRIVER=offscreen",
            SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into our own framebuffer with its own depth; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow("Kestrune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                flags);
    if (w.window == nullptr) {
        Platform::Log::Error("player: cannot open a {}x{} window: {}", o.width, o.height, SDL_GetError());
        return false;
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (w.context == nullptr) {
        // Desktop GL as the fallback: Mesa and most desktop drivers accept GLSL ES 3.00 shaders there.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        w.context = SDL_GL_CreateContext(w.window);
    }
    if (w.context == nullptr) {
        Platform::Log::Error(
            "player: no OpenGL ES 3.0 context: {}; install Mesa (libgl1-mesa-dri, libegl-mesa0)",
            SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // we pace frames ourselves (--fps)
    return true;
}

// Reads the window's events (pointer scale, input, full screen, pause); false once it is closed.
bool PollWindow(Window& w, SdlInput& input, int& width, int& height, bool& fullscreen,
                const WindowHooks& hooks) {
    SDL_GL_GetDrawableSize(w.window, &width, &height);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(w.window, &windowWidth, &windowHeight);
    if (windowWidth > 0 && windowHeight > 0) {
        input.SetPixelScale({static_cast<float>(width) / static_cast<float>(windowWidth),
                             static_cast<float>(height) / static_cast<float>(windowHeight)});
    }
    SDL_Event event;
    WindowActions actions;
    while (SDL_PollEvent(&event))
        input.Handle(event, width, height, actions);
    if (actions.toggleFullscreen) {
        fullscreen = !fullscreen;
        SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (actions.paused && hooks.paused) hooks.paused(*actions.paused);
    return !actions.quit;
}

// Writes the screenshot of the frame just drawn; false when the file could not be written.
bool WriteScreenshot(const Engine::World& world, const PlayerOptions& o, GlRenderer& renderer, int width,
                     int height) {
    if (world.time().time + 1e-9 < o.screenshotAt) {
        Platform::Log::Warning(
            "screenshot: --frames ended at {:.2f} s, before --at {:.2f} s; the last frame was written",
            world.time().time, o.screenshotAt);
    }
    if (!WritePng(o.screenshot, renderer.ReadPixels())) return false;
    Platform::Log::Info("screenshot: {} ({}x{}, game time {:.2f} s)", o.screenshot, width, height,
                        world.time().time);
    return true;
}

// Sleeps until the next frame is due at `fps`; a frame more than 0.1 s late moves the schedule on.
void WaitForNextFrame(Clock::time_point& deadline, int fps) {
    if (fps <= 0) return;
    deadline = std::max(
        deadline + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)),
        Clock::now() - std::chrono::milliseconds(100));
    std::this_thread::sleep_until(deadline);
}

}  // namespace

int RunWindowed(Engine::World& world, const PlayerOptions& o, const WindowHooks& hooks) {
    const auto begun = hooks.launched;
    Window w;
    if (!Open(w, o)) return 1;
    GlRenderer renderer;
    if (!renderer.Init()) return 1;
    if (hooks.started) hooks.started();

    SdlInput input(world);
    int width = o.width, height = o.height;
    world.SetRenderHook([&] {
        world.Get<Engine::RenderRegistry>().SetScreenSize({width, height});
        if (hooks.beforeRender) hooks.beforeRender();
        renderer.Render(world, width, height);
    });

    bool fullscreen = o.fullscreen;
    bool screenshotPending = !o.screenshot.empty();
    long frames = 0;
    auto last = Clock::now();
    auto deadline = last;
    int exitCode = 0;
    for (bool running = o.frames != 0; running;) {
        if (!PollWindow(w, input, width, height, fullscreen, hooks)) break;
        if (hooks.beforeFrame) hooks.beforeFrame();

        const int fps = o.fps > 0 ? o.fps : world.time().targetFrameRate;
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        if (frames == 0) dt = 1.0 / (fps > 0 ? fps : 60);
        last = now;
        SDL_GL_GetDrawableSize(w.window, &width, &height);
        world.Frame(dt);
        ++frames;

        const bool lastFrame = o.frames > 0 && frames >= o.frames;
        if (screenshotPending && (world.time().time + 1e-9 >= o.screenshotAt || lastFrame)) {
            screenshotPending = false;
            if (!WriteScreenshot(world, o, renderer, width, height)) exitCode = 1;
        }
        renderer.Present(width, height);
        SDL_GL_SwapWindow(w.window);
        if (frames == 1) {
            Platform::Log::Info("player: first frame presented {:.0f} ms after start-up ({}, {}x{})",
                                std::chrono::duration<double, std::milli>(Clock::now() - begun).count(),
                                SDL_GetCurrentVideoDriver(), width, height);
        }
        if (hooks.failed && hooks.failed()) exitCode = 1;
        if (lastFrame || (hooks.finished && hooks.finished())) break;
        WaitForNextFrame(deadline, fps);
    }
    if (hooks.stopping) hooks.stopping();
    world.SetRenderHook({});
    renderer.Shutdown();
    return exitCode;
}

int RunHeadless(Engine::World& world, const PlayerOptions& o, const WindowHooks& hooks) {
    const int fps = o.fps > 0 ? o.fps : 60;
    const long limit = o.frames >= 0 ? o.frames : (hooks.finished ? -1 : 600);
    Engine::HeadlessRunner runner(world, 1.0 / fps);
    long frames = 0;
    bool failed = false;
    while (limit < 0 || frames < limit) {
        if (hooks.beforeFrame) hooks.beforeFrame();
        runner.Step(1);
        ++frames;
        failed = hooks.failed && hooks.failed();
        if (failed || (hooks.finished && hooks.finished())) break;
    }
    std::printf("kestrune %s headless: %ld frames at %d fps, %.2f s of game time, seed %llu\n",
                KESTRUNE_VERSION, frames, fps, world.time().time, static_cast<unsigned long long>(o.seed));
    if (failed) {
        std::fprintf(stderr, "kestrune: stopped: the level cannot start (errors above)\n");
        return 1;
    }
    return 0;
}

}  // namespace Kestrune::Player
