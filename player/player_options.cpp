// Command-line parsing: every value is checked, and a bad one names the option and what it takes.
#include "player/player_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Kestrune::Player {

namespace {
// Turns command-line words into a PlayerOptions or one error line. ParsePlayerOptions walks the
// words once: ParseFlag tries the switches, TakesValue tells whether the next word belongs to this
// one, ParseValue checks and stores it, and CheckCombination judges the whole set at the end.
// PlayOptionWords and ApplyPlayOptionWords carry the play-shaping subset out as words and back in
// through that same parser. LastScene is the shared state: a good parse, including the one inside
// ApplyPlayOptionWords, overwrites it, and RequestedScene reads it.
std::string& LastScene() {
    static std::string scene = "test";
    return scene;
}
}  // namespace

namespace {

// The number must fill the whole text: for "12x" from_chars stops at the x, so the end test fails.
// Empty text, a leading space or '+', and a value too large for T fail too, and then `out` keeps
// its old value unless only the tail was wrong.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// strtod, not from_chars: the web build's libc++ 13 has no from_chars for floating point. The same
// texts pass as from_chars would take: no leading space or '+', no hexadecimal; the program never
// sets a locale, so the decimal point is '.'.
bool ParseSeconds(std::string_view text, double& out) {
    // strtod alone would skip leading spaces and take '+', "inf" and "nan"; the first character
    // rules these out. The cast is needed because isdigit is undefined for negative char values.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.' || text[0] == '-'))
        return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    // strtod reads up to a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // "1.5s" fails on the end test, "1e999" overflows to infinity and fails isfinite, and "-1"
    // fails the last test. `out` is written even when the answer is false.
    return end == copy.c_str() + copy.size() && std::isfinite(out) && out >= 0.0;
}

bool EndsWithPng(std::string_view path) {
    // Five characters is the least that leaves a name before the extension: "a.png" passes, ".png"
    // does not. The test also keeps size() - 4 from wrapping below zero.
    if (path.size() < 5) return false;
    std::string tail(path.substr(path.size() - 4));
    // Only A to Z are folded, so "SHOT.PNG" passes whatever the locale.
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

}  // namespace

// Written by hand, not derived from the parser: a new option, default or scene has to be entered
// here as well.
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
           "  --screenshot FILE.png write the frame at the time given by --at as a PNG and quit (with\n"
           "                        --frames N, go on to frame N); the frames before it are 1/fps\n"
           "                        seconds each, not drawn and not waited for, so a seed always\n"
           "                        gives the same picture, and gives it fast\n"
           "  --at SECONDS          game time of the screenshot (default 0: the first frame)\n"
           "  --fps N               frames per second, headless or in a window (default: the game's own\n"
           "                        target frame rate, 60 at start-up and 120 while a level plays)\n"
           "  --scene NAME          what to show: level (the saved level number's level; default), test "
           "(lit\n"
           "                        shapes, sprites, text), popup (a sample popup opened through the scene\n"
           "                        manager), tweens (the ready-made tween effects), ui (the skin's "
           "gallery:\n"
           "                        every panel, button, icon and control)\n"
           "  --autoplay            the bot plays: steers, collects, drops the cards and continues\n"
           "                        through the result screens, with the same input a person gives\n"
           "  --levels N            with --autoplay: quit after N levels\n"
           "  --report FILE.json    with --autoplay: write a report of every level played\n"
           "  --level N             start at level N: the saved level number becomes N (a fresh --data-dir\n"
           "                        and --level N play level N at its first try)\n"
           "  --ads-fail-loads      the ad stand-in fails every rewarded-video load (see the retries)\n"
           "  --ads-fail-display    the ad stand-in fails every rewarded-video display\n"
           "  --offline             the network counts as unreachable\n"
           "  --stats               show frame time, simulation, collect and draw times, draw calls and\n"
           "                        instances in the top-left corner\n"
           "  --record FILE         write the run as a replay: the seed, the content's version, the\n"
           "                        starting profile and every frame's input, time and clock\n"
           "  --replay FILE         play a recorded run again to the same state, in a fresh data folder\n"
           "                        (or --data-dir); with --report, the report equals the recorded one\n"
           "  --help                this text\n";
}

namespace {

// Must list the same names as the branches of ParseValue. A branch without its name here is
// reported as an unknown argument; a name without a branch has its value swallowed with no effect.
bool TakesValue(std::string_view arg) {
    return arg == "--data-dir" || arg == "--content" || arg == "--seed" || arg == "--window" ||
           arg == "--frames" || arg == "--screenshot" || arg == "--at" || arg == "--fps" ||
           arg == "--scene" || arg == "--levels" || arg == "--report" || arg == "--level" ||
           arg == "--record" || arg == "--replay";
}

// A switch without a value; false when `arg` is none.
bool ParseFlag(std::string_view arg, PlayerOptions& o) {
    // Only sets a mark and parsing goes on, so a bad word after --help is still an error.
    if (arg == "--help" || arg == "-h") {
        o.help = true;
    } else if (arg == "--autoplay") {
        o.autoplay = true;
    } else if (arg == "--headless") {
        o.headless = true;
    } else if (arg == "--fullscreen") {
        o.fullscreen = true;
    } else if (arg == "--ads-fail-loads") {
        o.adsFailLoads = true;
    } else if (arg == "--ads-fail-display") {
        o.adsFailDisplay = true;
    } else if (arg == "--offline") {
        o.offline = true;
    } else if (arg == "--stats") {
        o.stats = true;
    } else {
        return false;
    }
    return true;
}

// The error message (without the "kestrune: " prefix), empty when the value is good.
std::string ParseValue(std::string_view arg, std::string_view value, PlayerOptions& o) {
    // Built up front because many of the messages end with the rejected text in quotes.
    std::string quoted(1, '\'');
    quoted.append(value).push_back('\'');
    if (arg == "--levels") {
        // Parsed as unsigned, so "-3" fails in ParseWhole already; the upper limit makes the cast
        // to int lossless.
        uint64_t n = 0;
        if (!ParseWhole(value, n) || n < 1 || n > 100000)
            return "--levels takes a whole number from 1 to 100000, not " + quoted;
        o.levels = static_cast<int>(n);
    } else if (arg == "--level") {
        // Zero is refused because startLevel 0 means "not given" to CheckCombination and
        // PlayOptionWords; --levels and --fps keep the same rule. The number is stored before its
        // range is checked, so after an error the options can hold a rejected value.
        if (!ParseWhole(value, o.startLevel) || o.startLevel < 1 || o.startLevel > 1000000)
            return "--level takes a level number from 1 to 1000000, not " + quoted;
    } else if (arg == "--report") {
        // An empty name is refused because an empty string in PlayerOptions stands for "not
        // given".
        if (value.empty()) return "--report needs a file name";
        o.report = std::string(value);
    } else if (arg == "--record" || arg == "--replay") {
        if (value.empty()) return std::string(arg) + " needs a file name";
        (arg == "--record" ? o.record : o.replay) = std::string(value);
    } else if (arg == "--data-dir") {
        if (value.empty()) return "--data-dir needs a folder";
        o.dataDir = value;
    } else if (arg == "--content") {
        if (value.empty()) return "--content needs a folder";
        o.contentDir = value;
    } else if (arg == "--seed") {
        // The unsigned type does the range check: a minus sign or a number beyond 64 bits fails to
        // parse.
        if (!ParseWhole(value, o.seed)) return "--seed takes a whole number of 0 or more, not " + quoted;
    } else if (arg == "--window") {
        const size_t x = value.find('x');
        int w = 0, h = 0;
        // The npos test must come first, since the substr calls rely on a found x. For "540x960" x
        // is 3, giving "540" and "960"; "540x" leaves an empty height and "540x960x2" leaves
        // "960x2", and both fail.
        if (x == std::string_view::npos || !ParseWhole(value.substr(0, x), w) ||
            !ParseWhole(value.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
            return "--window takes WIDTHxHEIGHT in pixels, each 64 to 8192, such as 540x960, not " + quoted;
        }
        // Stored only once both halves are good, so width and height change together.
        o.width = w;
        o.height = h;
    } else if (arg == "--frames") {
        // The default -1 means no limit and cannot be typed; 0 is accepted.
        if (!ParseWhole(value, o.frames) || o.frames < 0)
            return "--frames takes a whole number of 0 or more, not " + quoted;
    } else if (arg == "--screenshot") {
        if (!EndsWithPng(value)) return "--screenshot takes a file name ending in .png, not " + quoted;
        o.screenshot = value;
    } else if (arg == "--at") {
        if (!ParseSeconds(value, o.screenshotAt))
            return "--at takes seconds of game time, 0 or more, such as 1.5, not " + quoted;
    } else if (arg == "--fps") {
        if (!ParseWhole(value, o.fps) || o.fps < 1 || o.fps > 1000)
            return "--fps takes frames per second from 1 to 1000, not " + quoted;
    } else if (arg == "--scene") {
        // The match is exact, case included. The message spells the scene names out, so it has to
        // change along with kPlayerScenes.
        if (std::find(std::begin(kPlayerScenes), std::end(kPlayerScenes), value) == std::end(kPlayerScenes))
            return "--scene takes level, test, popup, tweens or ui, not " + quoted;
        o.scene = value;
    }
    return {};
}

// Options that are good alone but not together; the whole error line, empty when none.
std::string CheckCombination(const PlayerOptions& o, bool atGiven) {
    // screenshotAt cannot show whether --at was given, because "--at 0" equals its default; hence
    // the separate flag. The rules run in order and the first one broken supplies the message.
    if (atGiven && o.screenshot.empty())
        return "kestrune: --at says when to take the screenshot; give --screenshot FILE.png too (see --help)";
    if (o.headless && !o.screenshot.empty())
        return "kestrune: --screenshot needs the renderer; drop --headless (the offscreen video driver works "
               "without a display)";
    // Compares values with their defaults, not what was typed, so an explicit "--seed 1" or
    // "--scene level" passes beside --replay.
    if (!o.replay.empty() && (o.autoplay || o.levels > 0 || o.startLevel > 0 || !o.record.empty() ||
                              o.scene != "level" || o.seed != 1 || o.fps > 0))
        return "kestrune: --replay plays what the file holds (seed, options, input); give only --headless, "
               "--report, --data-dir, --content or window options with it";
    // A replay may come with --report. Its --levels was already refused by the rule above, so
    // skipping this rule for replays lets nothing else through.
    if (!o.autoplay && o.replay.empty() && (o.levels > 0 || !o.report.empty()))
        return std::string("kestrune: ") + (o.levels > 0 ? "--levels" : "--report") +
               " is for the bot; add --autoplay";
    if (o.autoplay && o.scene != "level") return "kestrune: --autoplay plays levels; drop --scene " + o.scene;
    if (o.headless && o.fullscreen)
        return "kestrune: --fullscreen needs a window; drop --headless or --fullscreen";
    return {};
}

}  // namespace

// One pass from left to right, so a repeated option keeps its last value: "--fps 30 --fps 60"
// gives 60. The first error ends the pass, and the options read before it stay in the result.
ParsedOptions ParsePlayerOptions(std::span<const std::string_view> args) {
    ParsedOptions result;
    PlayerOptions& o = result.options;
    bool atGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Adds the prefix and the --help hint to the bare messages of ParseValue; the lines of
        // CheckCombination are complete already and do not go through here.
        auto fail = [&](std::string message) {
            result.error = "kestrune: " + std::move(message) + " (see --help)";
            return result;
        };
        if (ParseFlag(arg, o)) continue;
        if (!TakesValue(arg)) return fail("unknown argument '" + std::string(arg) + "'");
        // Has to come before args[++i] below, which would read past the end when the option is the
        // last word.
        if (i + 1 >= args.size()) return fail(std::string(arg) + " needs a value");
        // The increment consumes the value, so the loop does not read it as an option. The word is
        // taken as it stands, even when it starts with dashes.
        if (std::string error = ParseValue(arg, args[++i], o); !error.empty()) return fail(std::move(error));
        atGiven = atGiven || arg == "--at";
    }
    // Checked after the loop so that the order of options does not matter: --at may stand before
    // --screenshot. With --help the combination is not judged.
    if (!o.help) result.error = CheckCombination(o, atGiven);
    // A failed parse leaves the earlier scene in place. A good one without --scene stores "level",
    // the default of PlayerOptions.
    if (result.ok()) LastScene() = o.scene;
    return result;
}

// Writes only what differs from the defaults, since the parser would refuse words such as
// "--levels 0". Autoplay with levels 3 gives "--autoplay", "--levels", "3".
std::vector<std::string> PlayOptionWords(const PlayerOptions& o) {
    std::vector<std::string> words;
    if (o.autoplay) words.emplace_back("--autoplay");
    if (o.levels > 0) words.insert(words.end(), {"--levels", std::to_string(o.levels)});
    if (o.startLevel > 0) words.insert(words.end(), {"--level", std::to_string(o.startLevel)});
    if (o.fps > 0) words.insert(words.end(), {"--fps", std::to_string(o.fps)});
    if (o.adsFailLoads) words.emplace_back("--ads-fail-loads");
    if (o.adsFailDisplay) words.emplace_back("--ads-fail-display");
    if (o.offline) words.emplace_back("--offline");
    return words;
}

// Parses into a fresh PlayerOptions and copies at the end, so `o` is untouched when an error comes
// back. The usual combination rules apply: "--levels 3" without "--autoplay" is refused.
std::string ApplyPlayOptionWords(const std::vector<std::string>& words, PlayerOptions& o) {
    std::vector<std::string_view> views(words.begin(), words.end());
    const ParsedOptions parsed = ParsePlayerOptions(views);
    if (!parsed.ok()) return parsed.error;
    const PlayerOptions& p = parsed.options;
    // These words parse well but would choose folders, files or the way the run is shown, which
    // stay with the person replaying.
    if (p.help || p.headless || !p.dataDir.empty() || !p.contentDir.empty() || !p.record.empty() ||
        !p.replay.empty() || !p.report.empty() || p.scene != "level")
        return "kestrune: the replay's options hold more than the options that shape play";
    // Plain assignments, defaults included: when the words hold no --fps, o.fps becomes 0. Fields
    // not listed here, such as the seed and window size, keep what `o` had.
    o.autoplay = p.autoplay;
    o.levels = p.levels;
    o.startLevel = p.startLevel;
    o.fps = p.fps;
    o.adsFailLoads = p.adsFailLoads;
    o.adsFailDisplay = p.adsFailDisplay;
    o.offline = p.offline;
    return {};
}

// The view points into the string LastScene keeps, so copy it if it must outlast the next good
// parse.
std::string_view RequestedScene() {
    return LastScene();
}

}  // namespace Kestrune::Player
