// The window loop. Each frame: events into input, World::Frame (which ends with the render hook
// drawing into the offscreen target), the screenshot if its time has come, the copy to the window
// and the swap, then (natively) sleep to the frame cap; in the browser the page paces the frames.
// A screenshot run is a tool's run: until the screenshot every frame is exactly 1/fps of time,
// neither drawn nor paced (so a seed always gives the same picture, and gives it fast), the
// screenshot's frame is drawn, and the run ends there unless --frames asks for more.
#include "player/player_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "battle/crowd_units.h"
#include "engine/headless_runner.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "platform/log.h"
#include "player/frame_stats.h"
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
    // Tears down in reverse order of creation: the context needs its window, and both need the
    // video subsystem. Null members are skipped, so this also cleans up after an Open that stopped
    // halfway.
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

struct WindowedRun::State {
    State(Engine::World& w, const PlayerOptions& o, const WindowHooks& h)
        : world(w),
          options(o),
          hooks(h),
          width(o.width),
          height(o.height),
          fullscreen(o.fullscreen),
          screenshotPending(!o.screenshot.empty()) {}

    Engine::World& world;
    const PlayerOptions& options;
    WindowHooks hooks;
    Window window;  // before the renderer, so that the context outlives it
    GlRenderer renderer;
    std::optional<SdlInput> input;
    int width, height;  // drawable pixels
    bool fullscreen;
    bool screenshotPending;
    bool drawn = false;          // the render hook drew this frame
    bool presented = false;      // a frame has reached the window
    bool rendering = false;      // the render hook is installed
    double renderSeconds = 0.0;  // the render hook's time in this frame's World::Frame
    long frames = 0;
    Clock::time_point last = Clock::now();
    int fps = 60;  // the cap of the last frame
    int exitCode = 0;
};

WindowedRun::WindowedRun(Engine::World& world, const PlayerOptions& options, const WindowHooks& hooks)
    : state_(std::make_unique<State>(world, options, hooks)) {}

WindowedRun::~WindowedRun() {
    if (state_->rendering) state_->world.SetRenderHook({});
}

bool WindowedRun::Start() {
    State& s = *state_;
    if (!Open(s.window, s.options)) return false;
    if (!s.renderer.Init()) return false;
    if (s.hooks.started) s.hooks.started();
    s.input.emplace(s.world);
    s.world.Get<FrameStats>().reported = s.options.stats;
    s.world.SetRenderHook([&s] {
        auto& registry = s.world.Get<Engine::RenderRegistry>();
        registry.SetScreenSize({s.width, s.height});
        if (!s.screenshotPending || ScreenshotDue(s, s.frames + 1)) {
            Draw(s);
        } else {
            registry.ui().Clear();  // this frame's UI, not drawn, as in a headless run
        }
    });
    s.rendering = true;
    s.last = Clock::now();
    return true;
}

bool WindowedRun::ScreenshotDue(const State& s, long frame) {
    const PlayerOptions& o = s.options;
    return s.world.time().time + 1e-9 >= o.screenshotAt || (o.frames > 0 && frame >= o.frames);
}

void WindowedRun::Draw(State& s) {
    const auto begun = Clock::now();
    auto& registry = s.world.Get<Engine::RenderRegistry>();
    if (s.hooks.beforeRender) s.hooks.beforeRender();
    AddCrowdLods(s.world);  // units made since the last frame become crowd figures
    if (s.options.stats) s.world.Get<FrameStats>().AddOverlay(registry.ui(), s.height);
    s.renderer.Render(s.world, s.width, s.height);
    s.renderSeconds += std::chrono::duration<double>(Clock::now() - begun).count();
    s.drawn = true;
}

void WindowedRun::Show(State& s, Clock::time_point begun, Clock::time_point simulated) {
    s.renderer.Present(s.width, s.height);
    SDL_GL_SwapWindow(s.window.window);
    // The frame meter: the simulation is World::Frame without its render hook; the draw is the
    // hook's time after collecting, plus presenting the picture.
    auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    FrameStats::Sample sample;
    sample.frame = seconds(Clock::now() - begun);
    sample.simulation = seconds(simulated - begun) - s.renderSeconds;
    sample.collect = s.renderer.collectSeconds();
    sample.draw = sample.frame - sample.simulation - sample.collect;
    sample.drawCalls = s.renderer.drawCalls();
    sample.instances = s.renderer.instancesDrawn();
    s.world.Get<FrameStats>().Note(sample);
    if (!s.presented) {
        s.presented = true;
        Platform::Log::Info(
            "player: first frame presented {:.0f} ms after start-up ({}, {}x{})",
            std::chrono::duration<double, std::milli>(Clock::now() - s.hooks.launched).count(),
            SDL_GetCurrentVideoDriver(), s.width, s.height);
    }
}

bool WindowedRun::Frame() {
    State& s = *state_;
    const PlayerOptions& o = s.options;
    if (o.frames == 0) return false;
    if (!PollWindow(s.window, *s.input, s.width, s.height, s.fullscreen, s.hooks)) return false;
    if (s.hooks.beforeFrame) s.hooks.beforeFrame();

    s.fps = o.fps > 0 ? o.fps : s.world.time().targetFrameRate;
    const auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - s.last).count();
    if (s.frames == 0 || s.screenshotPending) dt = 1.0 / (s.fps > 0 ? s.fps : 60);
    s.last = now;
    SDL_GL_GetDrawableSize(s.window.window, &s.width, &s.height);
    if (s.hooks.frameTime) dt = s.hooks.frameTime(dt);
    const auto begun = Clock::now();
    s.renderSeconds = 0.0;
    s.drawn = false;
    s.world.Frame(dt);
    const auto simulated = Clock::now();
    ++s.frames;

    bool lastFrame = o.frames > 0 && s.frames >= o.frames;
    if (s.screenshotPending && ScreenshotDue(s, s.frames)) {
        s.screenshotPending = false;
        if (!WriteScreenshot(s.world, o, s.renderer, s.width, s.height)) s.exitCode = 1;
        if (o.frames < 0) lastFrame = true;
    }
    if (s.drawn) Show(s, begun, simulated);  // nothing to show while fast-forwarding to a screenshot
    if (s.hooks.failed && s.hooks.failed()) s.exitCode = 1;
    return !(lastFrame || (s.hooks.finished && s.hooks.finished()));
}

int WindowedRun::Finish() {
    State& s = *state_;
    if (s.hooks.stopping) s.hooks.stopping();
    s.world.SetRenderHook({});
    s.rendering = false;
    s.renderer.Shutdown();
    return s.exitCode;
}

int WindowedRun::fps() const {
    return state_->fps;
}

bool WindowedRun::paced() const {
    return !state_->screenshotPending;
}

long WindowedRun::frames() const {
    return state_->frames;
}

int RunWindowed(Engine::World& world, const PlayerOptions& o, const WindowHooks& hooks) {
    WindowedRun run(world, o, hooks);
    if (!run.Start()) return 1;
    auto deadline = Clock::now();
    while (run.Frame())
        if (run.paced()) WaitForNextFrame(deadline, run.fps());
    return run.Finish();
}

// The frame rate of the next headless frame: --fps, else the rate the game asks for now (it sets
// its own when a level starts), 60 when the game asks for "as fast as possible".
int HeadlessFrameRate(const Engine::World& world, const PlayerOptions& o) {
    if (o.fps > 0) return o.fps;
    const int target = world.time().targetFrameRate;
    return target > 0 ? target : 60;
}

int RunHeadless(Engine::World& world, const PlayerOptions& o, const WindowHooks& hooks) {
    int fps = HeadlessFrameRate(world, o);
    const long limit = o.frames >= 0 ? o.frames : (hooks.finished ? -1 : 600);
    Engine::HeadlessRunner runner(world, 1.0 / fps);
    world.Get<FrameStats>().reported = o.stats;
    long frames = 0;
    bool failed = false;
    while (limit < 0 || frames < limit) {
        if (hooks.beforeFrame) hooks.beforeFrame();
        fps = HeadlessFrameRate(world, o);
        runner.SetFrameSeconds(hooks.frameTime ? hooks.frameTime(1.0 / fps) : 1.0 / fps);
        const auto begun = Clock::now();
        runner.Step(1);
        const double spent = std::chrono::duration<double>(Clock::now() - begun).count();
        world.Get<FrameStats>().Note({spent, spent, 0.0, 0.0, 0, 0});
        ++frames;
        failed = hooks.failed && hooks.failed();
        if (failed || (hooks.finished && hooks.finished())) break;
    }
    std::printf("kestrune %s headless: %ld frames at %d fps, %.2f s of game time, seed %llu\n",
                KESTRUNE_VERSION, frames, fps, world.time().time, static_cast<unsigned long long>(o.seed));
    if (failed) {
        std::fprintf(stderr, "kestrune: stopped: the level cannot go on (errors above)\n");
        return 1;
    }
    return 0;
}

}  // namespace Kestrune::Player
