// kestrune: the game executable. Parses the command line, installs the platform services, makes
// the world and its first scene (the boot scene, which starts the services and opens the level),
// then runs it in a window (or headless). The work is done in player_app, player_options,
// desktop_services and the renderer, so this stays a list of steps.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/level_start.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/sample_screen.h"
#include "framework/text_resources.h"
#include "framework/tween_demo.h"
#include "monetisation/startup.h"
#include "platform/audio/sound_recipe_loader.h"
#include "platform/audio_output.h"
#include "platform/desktop_toast.h"
#include "platform/log.h"
#include "platform/services.h"
#include "player/ad_views.h"
#include "player/autoplay.h"
#include "player/desktop_services.h"
#include "player/level_failure.h"
#include "player/player_app.h"
#include "player/player_options.h"
#include "player/sdl_audio_output.h"
#include "player/test_scene.h"
#include "player/toast_overlay.h"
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

// In a window, with sound: the audio output opens once the window is up, pauses with the focus and
// closes before SDL quits; no sound device is not an error (the game runs silent and says so once).
int RunWithWindow(Engine::World& world, const Player::PlayerOptions& options,
                  const Platform::SoundLibraryResult& sounds, Player::WindowHooks hooks,
                  Platform::DesktopToast& toast) {
    Player::SdlAudioOutput audio;
    audio.AddRecipes(sounds.recipes);
    Platform::ScopedService<Platform::AudioOutput> installAudio(audio);
    hooks.started = [&audio] { audio.Open(); };
    hooks.paused = [&audio](bool paused) { audio.Pause(paused); };
    hooks.stopping = [&audio] { audio.Close(); };
    hooks.beforeRender = [&] {
        Engine::RenderRegistry& registry = world.Get<Engine::RenderRegistry>();
        Player::DrawToasts(toast.Active(), registry.ui(), registry.screenSize(),
                           &world.Get<Engine::RenderAssets>().font());
    };
    const int code = Player::RunWindowed(world, options, hooks);
    SDL_Quit();
    return code;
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
    const Player::PlayerOptions& options = parsed.options;
    if (options.help) {
        std::fputs(Player::PlayerHelpText().c_str(), stdout);
        return 0;
    }

    Player::DesktopServices services(options);
    LevelSession session;  // outlives the world: its units read the tuning record until the end
    Engine::World world;
    const std::string content =
        options.contentDir.empty() ? std::string(KESTRUNE_CONTENT_DIR) : options.contentDir;
    TextResources::SetFolder(content);  // the level table comes from the same folder as the levels
    if (options.scene == "level" && options.startLevel > 0) Profile::SetLevel(options.startLevel);
    if (!options.headless) world.Get<Engine::RenderAssets>().LoadFont(content);
    OpenFirstScene(world, options, content, session, services);

    // The bot, when asked for: it feeds the input before every frame and ends the run after its levels.
    std::optional<Player::Autoplay> bot;
    Player::WindowHooks hooks;
    hooks.launched = launched;
    if (options.autoplay) {
        bot.emplace(world, options.levels);
        if (options.levels > 0) hooks.finished = [&bot] { return bot->done(); };
    }
    // A level that cannot start ends a headless run; a window shows its errors over the level.
    hooks.failed = [&session] { return !session.startErrors.empty(); };
    Engine::Ref<Engine::GameObject> errorShown;
    hooks.beforeFrame = [&] {
        if (!options.headless && !session.startErrors.empty())
            Player::ShowLevelError(world, session.startErrors, errorShown);
        if (bot) bot->BeforeFrame();
    };

    const Platform::SoundLibraryResult sounds = Platform::LoadSoundLibrary(content + "/sounds");
    for (const std::string& error : sounds.errors)
        Platform::Log::Error("{}", error);
    const int code = options.headless ? RunHeadlessSilent(world, options, sounds, hooks)
                                      : RunWithWindow(world, options, sounds, hooks, services.toast);
    return FinishRun(code, bot, options);
}
