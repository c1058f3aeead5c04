// kestrune: the game executable. The desktop window comes with the player; until then this runs
// the engine headless over a small demonstration scene and reports what it did.
#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/headless_runner.h"
#include "engine/world.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"

namespace {

using namespace Kestrune;

// Turns its object at a steady rate and counts its frames.
class Spinner : public Engine::Component {
public:
    float degreesPerSecond = 90.0f;
    int frames = 0;
    void Update() override {
        transform().Rotate({0.0f, degreesPerSecond * Engine::Time::deltaTime(), 0.0f});
        ++frames;
    }
};

struct Options {
    bool headless = false;
    long frames = 600;
    uint64_t seed = 1;
};

void PrintHelp() {
    std::puts(
        "usage: kestrune [options]\n"
        "  --headless     run without a window and without sound\n"
        "  --frames N     quit after N frames (default 600)\n"
        "  --seed N       seed of the random service (default 1)\n"
        "  --help         this text");
}

bool ParseNumber(std::string_view text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> std::string_view {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kestrune: %.*s needs a value (see --help)\n", static_cast<int>(name.size()),
                             name.data());
                std::exit(2);
            }
            return argv[++i];
        };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!ParseNumber(value(arg), n)) {
                std::fprintf(stderr, "kestrune: --frames takes a whole number of 0 or more\n");
                return 2;
            }
            options.frames = n;
        } else if (arg == "--seed") {
            if (!ParseNumber(value(arg), n)) {
                std::fprintf(stderr, "kestrune: --seed takes a whole number of 0 or more\n");
                return 2;
            }
            options.seed = static_cast<uint64_t>(n);
        } else {
            std::fprintf(stderr, "kestrune: unknown argument '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }

    Platform::Random random(options.seed);
    Platform::ScopedService<Platform::Random> installRandom(random);

    Engine::World world;
    world.scenes().Register("Demo", [&](Engine::Scene&) {
        for (int i = 0; i < 8; ++i) {
            Engine::GameObject* go = world.CreateObject(fmt::format("Spinner {}", i));
            go->transform().SetPosition({random.Range(-5.0f, 5.0f), 0.0f, random.Range(0.0f, 10.0f)});
            go->AddComponent<Spinner>()->degreesPerSecond = static_cast<float>(random.Range(30, 180));
        }
    });
    world.scenes().LoadAdditive("Demo");

    Engine::HeadlessRunner runner(world, 1.0 / 60.0);
    runner.Step(static_cast<int>(options.frames));

    const auto spinners = world.FindObjectsOfType<Spinner>();
    std::printf("kestrune %s: the desktop window is not built yet, so this ran the engine headless.\n",
                KESTRUNE_VERSION);
    std::printf("  %ld frames at 60 fps = %.2f s of game time, %lld physics steps, seed %llu\n", options.frames,
                world.time().time, static_cast<long long>(world.time().fixedTime / world.time().fixedDeltaTime + 0.5),
                static_cast<unsigned long long>(options.seed));
    for (const Spinner* s : spinners) {
        const glm::vec3 e = s->transform().eulerAngles();
        std::printf("  %-10s updated %d times, now facing %.1f degrees\n", s->gameObject().name().c_str(), s->frames,
                    e.y);
    }
    return 0;
}
