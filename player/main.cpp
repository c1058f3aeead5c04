// kestrune: the game executable. Parses the command line, installs the platform services, makes
// the world and its first scene (the boot scene, which starts the services and opens the level),
// then runs it in a window (or headless). The work is done in player_app, player_options,
// desktop_services and the renderer, so this stays a list of steps.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/level_start.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "framework/cheat_menu.h"
#include "framework/config.h"
#include "framework/profile.h"
#include "framework/sample_screen.h"
#include "framework/sound_manager.h"
#include "framework/text_resources.h"
#include "framework/tween_demo.h"
#include "monetisation/startup.h"
#include "platform/audio/music_output.h"
#include "platform/audio/sound_recipe_loader.h"
#include "platform/audio_output.h"
#include "platform/desktop_toast.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/window_mode.h"
#include "player/ad_views.h"
#include "player/autoplay.h"
#include "player/crash_report.h"
#include "player/desktop_services.h"
#include "player/frame_invariants.h"
#include "player/level_failure.h"
#include "player/player_app.h"
#include "player/player_options.h"
#include "player/replay_run.h"
#include "player/sdl_audio_output.h"
#include "player/sdl_window_mode.h"
#include "player/test_scene.h"
#include "player/toast_overlay.h"
#include "player/web_loop.h"
#include "screens/screens.h"

namespace {

using namespace Kestrune;

// The first scene: the boot scene, which starts the services and opens the level of the profile's
// level number, or a demonstration.
void OpenFirstScene(Engine::World& world, const Player::PlayerOptions& options, const std::string& content,
                    LevelSession& session, Player::DesktopServices& services) {
    if (options.scene == "level") {
        RegisterBootScene(world);
        RegisterGameplayScene(world, content, session);
        RegisterScreens(world);
        // The tester's menu lives for the whole run, over every screen.
        CheatMenu::Instance();
        SoundManager::Instance();  // and the music, from the first frame
        Player::AdViews::Create(world, services.ads);
        world.scenes().LoadAdditive(Startup::kBootScene);
    } else if (options.scene == "popup") {
        ShowSampleScreen(world);
    } else if (options.scene == "tweens") {
        RegisterTweenDemoScene(world);
        world.scenes().LoadAdditive(TweenDemo::kSceneName);
    } else {
        Player::RegisterTestScene(world);
        world.scenes().LoadAdditive(Player::kTestSceneName);
    }
}

// Every run is recorded: for --record, and for the crash report. It outlives the run (its clock is
// read to the end, the crash handlers read it).
std::optional<Player::RunRecording> g_recording;
std::string g_replayFolder;  // the data folder made for a --replay run, removed at exit

// Writes --record's file after the run; the exit code.
int SaveRecording(int code, const Player::PlayerOptions& options) {
    if (options.record.empty() || g_recording->Save(options.record)) return code;
    return code == 0 ? 1 : code;
}

// A --replay run gets its seed, options, starting profile and input from the file; then every
// run is recorded, and a fatal error writes the record so far as a crash report.
int PrepareRecording(Player::PlayerOptions& options) {
    const std::string content =
        options.contentDir.empty() ? std::string(KESTRUNE_CONTENT_DIR) : options.contentDir;
    std::optional<Player::Replay> replay;
    if (!options.replay.empty()) {
        const int code = Player::RunRecording::PrepareReplay(options, content, replay, g_replayFolder);
        if (code != 0) return code;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_replayFolder, ignored);
        });
    }
    g_recording.emplace(options, content, std::move(replay));
    return 0;
}

// After the run: the bot's summary and report; the exit code.
int FinishRun(int code, const std::optional<Player::Autoplay>& bot, const Player::PlayerOptions& options) {
    if (!bot) return code;
    std::printf("%s\n", bot->Summary().c_str());
    if (options.report.empty()) return code;
    std::FILE* file = std::fopen(options.report.c_str(), "w");
    const std::string json = bot->ReportJson();
    if (file == nullptr || std::fwrite(json.data(), 1, json.size(), file) != json.size()) {
        std::fprintf(stderr, "kestrune: cannot write the report %s\n", options.report.c_str());
        if (file) std::fclose(file);
        return code == 0 ? 1 : code;
    }
    std::fclose(file);
    return code;
}

// Headless: no sound, an output that knows the clip names, accepts plays and reports no device.
int RunHeadlessSilent(Engine::World& world, const Player::PlayerOptions& options,
                      const Platform::SoundLibraryResult& sounds, const Player::WindowHooks& hooks) {
    std::set<std::string, std::less<>> names;
    for (const Platform::SoundRecipe& recipe : sounds.recipes)
        names.insert(recipe.name);
    Platform::MemoryAudioOutput silent(std::move(names));
    silent.SetAvailable(false);
    Platform::ScopedService<Platform::AudioOutput> installSilent(silent);
    return Player::RunHeadless(world, options, hooks);
}

// What one run keeps, in the order it is made and the reverse of its ending: the services made
// before the world and ended after it, the level session outliving the world's units. In the
// browser main() returns while the page's frame callback goes on, so a run lives on the heap.
struct PlayerRun {
    explicit PlayerRun(const Player::PlayerOptions& o) : options(o), services(options) {}

    Player::PlayerOptions options;
    Player::DesktopServices services;
    LevelSession session;  // outlives the world: its units read the tuning record until the end
    Engine::World world;
    std::string content;
    std::optional<Player::Autoplay> bot;
    Player::WindowHooks hooks;
    Engine::Ref<Engine::GameObject> errorShown;
    Platform::SoundLibraryResult sounds;
    std::optional<Player::SdlAudioOutput> audio;
    std::optional<Platform::ScopedService<Platform::AudioOutput>> installAudio;
    std::optional<Platform::ScopedService<Platform::MusicOutput>> installMusic;
    Player::SdlWindowMode windowMode;
    std::optional<Platform::ScopedService<Platform::WindowMode>> installWindowMode;
};

// The content, the first scene, the bot and the hooks every way of running shares, and the sounds.
void PrepareRun(PlayerRun& run) {
    const Player::PlayerOptions& options = run.options;
    Engine::World& world = run.world;
    run.content = options.contentDir.empty() ? std::string(KESTRUNE_CONTENT_DIR) : options.contentDir;
    TextResources::SetFolder(run.content);  // the level table comes from the same folder as the levels
    if (options.scene == "level" && options.startLevel > 0) Profile::SetLevel(options.startLevel);
    if (!options.headless) world.Get<Engine::RenderAssets>().LoadFont(run.content);
    OpenFirstScene(world, options, run.content, run.session, run.services);

    // The bot, when asked for: it feeds the input before every frame and ends the run after its levels.
    if (options.autoplay) {
        run.bot.emplace(world, options.levels);
        Config::SetCheatEnabled(false);  // the bot's presses are never taken for the tester's gesture
        run.hooks.finished = [&run] {
            return run.bot->stuck() || (run.options.levels > 0 && run.bot->done());
        };
    }
    // A level that cannot start ends a headless run; a window shows its errors over the level.
    run.hooks.failed = [&run] { return !run.session.startErrors.empty() || (run.bot && run.bot->stuck()); };
    run.hooks.beforeFrame = [&run] {
        if (!run.options.headless && !run.session.startErrors.empty())
            Player::ShowLevelError(run.world, run.session.startErrors, run.errorShown);
        if (run.bot) run.bot->BeforeFrame();
    };

    run.sounds = Platform::LoadSoundLibrary(run.content + "/sounds");
    for (const std::string& error : run.sounds.errors)
        Platform::Log::Error("{}", error);
}

// In a window, with sound: the audio output opens once the window is up, pauses with the focus and
// closes before SDL quits; no sound device is not an error (the game runs silent and says so once).
void InstallWindowSound(PlayerRun& run) {
    Player::SdlAudioOutput& audio = run.audio.emplace();
    audio.AddRecipes(run.sounds.recipes);
    run.installAudio.emplace(audio);
    // The music (content/sounds/music) loops in the same mixer; a content folder without it has none.
    const std::string musicFolder = run.content + "/sounds/music";
    if (std::filesystem::is_directory(musicFolder)) {
        const Platform::SoundLibraryResult music = Platform::LoadSoundLibrary(musicFolder);
        for (const std::string& error : music.errors)
            Platform::Log::Error("{}", error);
        audio.AddRecipes(music.recipes);
    }
    run.installMusic.emplace(audio);
    // The settings' full-screen switch asks the window loop, like F11.
    run.installWindowMode.emplace(run.windowMode);
    run.hooks.started = [&audio] { audio.Open(); };
    run.hooks.paused = [&audio](bool paused) { audio.Pause(paused); };
    run.hooks.stopping = [&audio] { audio.Close(); };
    run.hooks.beforeRender = [&run] {
        Engine::RenderRegistry& registry = run.world.Get<Engine::RenderRegistry>();
        Player::DrawToasts(run.services.toast.Active(), registry.ui(), registry.screenSize(),
                           &run.world.Get<Engine::RenderAssets>().font());
    };
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const Player::ParsedOptions parsed = Player::ParsePlayerOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    Player::PlayerOptions options = parsed.options;
    if (options.help) {
        std::fputs(Player::PlayerHelpText().c_str(), stdout);
        return 0;
    }
    if (const int code = PrepareRecording(options); code != 0) return code;

    auto run = std::make_unique<PlayerRun>(options);
    run->hooks.launched = launched;
    g_recording->Attach(run->world, *run->services.storage);
    Player::InstallCrashReport(g_recording->recorder(), run->services.dataFolder.string());
    run->hooks.frameTime = [](double measured) { return g_recording->FrameTime(measured); };
    PrepareRun(*run);
    if (g_recording->replaying()) run->hooks.finished = [] { return g_recording->replayDone(); };
#if defined(KESTRUNE_ASSERTS)
    // Debug and sanitizer builds check the game's invariants after every frame (before the next).
    run->hooks.beforeFrame = [&world = run->world, next = run->hooks.beforeFrame] {
        Player::CheckFrameInvariants(world);
        if (next) next();
    };
#endif
    if (options.headless) {
        const int code = RunHeadlessSilent(run->world, options, run->sounds, run->hooks);
        return FinishRun(SaveRecording(code, options), run->bot, options);
    }
    InstallWindowSound(*run);
#ifdef __EMSCRIPTEN__
    // The page's frame callback drives the run from here on; it ends with the bot's summary.
    PlayerRun& kept = *run.release();  // for the page's lifetime
    return Player::RunInBrowser(kept.world, kept.options, kept.hooks,
                                [&kept](int code) { FinishRun(code, kept.bot, kept.options); });
#else
    const int code = Player::RunWindowed(run->world, options, run->hooks);
    SDL_Quit();
    return FinishRun(SaveRecording(code, options), run->bot, options);
#endif
}
