// The command line of the kestrune executable, parsed into options or one clear error line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Player {

struct PlayerOptions {
    bool help = false;
    bool headless = false;   // no window, no sound
    std::string dataDir;     // empty: the platform's data folder
    std::string contentDir;  // empty: the content folder of the build
    uint64_t seed = 1;
    int width = 540, height = 960;  // window pixels
    bool fullscreen = false;
    long frames = -1;             // quit after this many frames; -1: run until closed (headless: 600)
    std::string screenshot;       // PNG path; empty: none
    double screenshotAt = 0.0;    // seconds of game time
    int fps = 0;                  // frame cap; 0: the game's own target frame rate
    std::string scene = "level";  // what to open: one of kPlayerScenes
    bool autoplay = false;        // the bot plays the levels
    int levels = 0;               // with autoplay: stop after this many levels (0: never)
    std::string report;           // with autoplay: JSON report of the levels played; empty: none
    int startLevel = 0;           // the saved level number is set to this before play; 0: kept as saved
    bool adsFailLoads = false;    // the desktop ad stand-in fails every rewarded load (the back-off)
    bool adsFailDisplay = false;  // and every display of a rewarded video
    bool offline = false;         // the network counts as unreachable
    bool stats = false;           // the frame meter in the screen's top-left corner
    std::string record;           // replay file to write the run to; empty: none
    std::string replay;           // replay file to play back instead of live input; empty: none
};

// What the player can open with --scene: the current level, or a demonstration.
inline constexpr std::string_view kPlayerScenes[] = {"level", "test", "popup", "tweens", "ui"};

// The --scene of the last good parse ("test" before any). main.cpp opens the test scene for every
// demonstration it does not open itself; the test scene reads this to show the UI gallery for "ui".
std::string_view RequestedScene();

struct ParsedOptions {
    PlayerOptions options;
    std::string error;  // one line, empty when the command line was good
    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name.
ParsedOptions ParsePlayerOptions(std::span<const std::string_view> args);
// The options that shape play (what a replay file keeps and plays again), as command-line words.
std::vector<std::string> PlayOptionWords(const PlayerOptions& options);
// Puts the play-shaping options of a replay's words into `options` (the rest is kept); the error
// line, empty when the words are good.
std::string ApplyPlayOptionWords(const std::vector<std::string>& words, PlayerOptions& options);
std::string PlayerHelpText();

}  // namespace Kestrune::Player
