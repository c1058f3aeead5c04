// kestrune: the game executable. Parses the command line, installs the platform services, makes
// the world and its first scene, then runs it in a window (or headless). The work is done in
// player_app, player_options and the renderer, so this stays a list of steps.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_assets.h"
#include "engine/world.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"
#include "player/player_app.h"
#include "player/player_options.h"
#include "player/test_scene.h"

int main(int argc, char** argv) {
    using namespace Kestrune;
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

    // Platform services.
    Platform::Random random(options.seed);
    Platform::ScopedService<Platform::Random> installRandom(random);
    // Desktop storage, preferences and toasts are installed here once they exist.

    Engine::World world;
    const std::string content = options.contentDir.empty() ? std::string(KESTRUNE_CONTENT_DIR) : options.contentDir;
    if (!options.headless) world.Get<Engine::RenderAssets>().LoadFont(content);

    // The first scene: the test scene until the game's own scenes exist.
    Player::RegisterTestScene(world);
    world.scenes().LoadAdditive(Player::kTestSceneName);

    if (options.headless) return Player::RunHeadless(world, options);

    Player::WindowHooks hooks;
    hooks.launched = launched;
    // Audio output: opened once the window is up, paused with the focus, closed before SDL quits.
    // No sound device is not an error (the game runs silent); the SDL audio output is not built yet.
    hooks.started = [] {};
    hooks.paused = [](bool) {};
    hooks.stopping = [] {};
    const int code = Player::RunWindowed(world, options, hooks);
    SDL_Quit();
    return code;
}
