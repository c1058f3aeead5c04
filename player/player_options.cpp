// Command-line parsing: every value is checked, and a bad one names the option and what it takes.
#include "player/player_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Kestrune::Player {

namespace {

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSeconds(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out >= 0.0;
}

bool EndsWithPng(std::string_view path) {
    if (path.size() < 5) return false;
    std::string tail(path.substr(path.size() - 4));
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

}  // namespace

std::string PlayerHelpText() {
    return "usage: kestrune [options]\n"
           "  --headless            run without a window and without sound\n"
           "  --data-dir DIR        folder for the saved game and preferences (default: the XDG data "
           "folder)\n"
           "  --content DIR         folder of the game's content files\n"
           "  --seed N              seed of the random service (default 1)\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --fullscreen          start in full screen (F11 switches)\n"
           "  --frames N            quit after N frames\n"
           "  --screenshot FILE.png write the frame at the time given by --at as a PNG\n"
           "  --at SECONDS          game time of the screenshot (default 0: the first frame)\n"
           "  --fps N               frame cap (default: the game's target frame rate, 60)\n"
           "  --scene NAME          what to show: level (the saved level number's level; default), test "
           "(lit\n"
           "                        shapes, sprites, text), popup (a sample popup opened through the scene\n"
           "                        manager), tweens (the ready-made tween effects)\n"
           "  --autoplay            the bot plays: steers, collects, drops the cards and continues\n"
           "                        through the result screens, with the same input a person gives\n"
           "  --levels N            with --autoplay: quit after N levels\n"
           "  --report FILE.json    with --autoplay: write a report of every level played\n"
           "  --help                this text\n";
}

ParsedOptions ParsePlayerOptions(std::span<const std::string_view> args) {
    ParsedOptions result;
    PlayerOptions& o = result.options;
    bool atGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto fail = [&](std::string message) {
            result.error = "kestrune: " + std::move(message) + " (see --help)";
            return result;
        };
        const bool takesValue = arg == "--data-dir" || arg == "--content" || arg == "--seed" ||
                                arg == "--window" || arg == "--frames" || arg == "--screenshot" ||
                                arg == "--at" || arg == "--fps" || arg == "--scene" || arg == "--levels" ||
                                arg == "--report";
        std::string_view value;
        if (takesValue) {
            if (i + 1 >= args.size()) return fail(std::string(arg) + " needs a value");
            value = args[++i];
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--levels") {
            uint64_t n = 0;
            if (!ParseWhole(value, n) || n < 1 || n > 100000)
                return fail("--levels takes a whole number from 1 to 100000, not '" + std::string(value) +
                            "'");
            o.levels = static_cast<int>(n);
        } else if (arg == "--report") {
            if (value.empty()) return fail("--report needs a file name");
            o.report = std::string(value);
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--data-dir") {
            if (value.empty()) return fail("--data-dir needs a folder");
            o.dataDir = value;
        } else if (arg == "--content") {
            if (value.empty()) return fail("--content needs a folder");
            o.contentDir = value;
        } else if (arg == "--seed") {
            if (!ParseWhole(value, o.seed))
                return fail("--seed takes a whole number of 0 or more, not '" + std::string(value) + "'");
        } else if (arg == "--window") {
            const size_t x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string_view::npos || !ParseWhole(value.substr(0, x), w) ||
                !ParseWhole(value.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                return fail("--window takes WIDTHxHEIGHT in pixels, each 64 to 8192, such as 540x960, not '" +
                            std::string(value) + "'");
            }
            o.width = w;
            o.height = h;
        } else if (arg == "--frames") {
            if (!ParseWhole(value, o.frames) || o.frames < 0)
                return fail("--frames takes a whole number of 0 or more, not '" + std::string(value) + "'");
        } else if (arg == "--screenshot") {
            if (!EndsWithPng(value))
                return fail("--screenshot takes a file name ending in .png, not '" + std::string(value) +
                            "'");
            o.screenshot = value;
        } else if (arg == "--at") {
            if (!ParseSeconds(value, o.screenshotAt))
                return fail("--at takes seconds of game time, 0 or more, such as 1.5, not '" +
                            std::string(value) + "'");
            atGiven = true;
        } else if (arg == "--fps") {
            if (!ParseWhole(value, o.fps) || o.fps < 1 || o.fps > 1000)
                return fail("--fps takes frames per second from 1 to 1000, not '" + std::string(value) + "'");
        } else if (arg == "--scene") {
            if (std::find(std::begin(kPlayerScenes), std::end(kPlayerScenes), value) ==
                std::end(kPlayerScenes)) {
                return fail("--scene takes level, test, popup or tweens, not '" + std::string(value) + "'");
            }
            o.scene = value;
        } else {
            return fail("unknown argument '" + std::string(arg) + "'");
        }
    }
    if (o.help) return result;
    if (atGiven && o.screenshot.empty()) {
        result.error =
            "kestrune: --at says when to take the screenshot; give --screenshot FILE.png too (see --help)";
    } else if (o.headless && !o.screenshot.empty()) {
        result.error =
            "kestrune: --screenshot needs the renderer; drop --headless (the offscreen video driver works "
            "without a display)";
    } else if (!o.autoplay && (o.levels > 0 || !o.report.empty())) {
        result.error = std::string("kestrune: ") + (o.levels > 0 ? "--levels" : "--report") +
                       " is for the bot; add --autoplay";
    } else if (o.autoplay && o.scene != "level") {
        result.error = "kestrune: --autoplay plays levels; drop --scene " + o.scene;
    } else if (o.headless && o.fullscreen) {
        result.error = "kestrune: --fullscreen needs a window; drop --headless or --fullscreen";
    }
    return result;
}

}  // namespace Kestrune::Player
