// The player's wiring end to end: a headless run replayed from a file of taps finds the cheat menu
// over the real screens, opens it with the corner sequence of the build, opens the level list and
// starts level 25 from it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/cheat_menu.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace Kestrune::Player {
namespace {

// A tap (press, then release a frame later) at a point of the 540 x 960 screen (the window's default
// size, which a headless run lays its interface out on too).
std::string Tap(int frame, float x, float y) {
    return fmt::format("e {} down {:a} {:a}\ne {} up {:a} {:a}\n", frame, x, y, frame + 1, x, y);
}

TEST(PlayerMain, TheCornerSequenceOpensTheCheatMenuAndItsLevelListStartsLevel25) {
    Testing::TempFolder folder;
    const std::string replay = (folder.path() / "taps.txt").string();
    // The header of a real run (seed, content version, options: level 20 from a fresh profile).
    const Testing::CommandRun recorded = Testing::RunCommand(fmt::format(
        "ASAN_OPTIONS=detect_leaks=0 '{}' --headless --level 20 --frames 1 --data-dir '{}' --record '{}'",
        KESTRUNE_PLAYER_EXE, (folder.path() / "recorded").string(), replay));
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    std::ifstream in(replay);
    std::stringstream file;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("end ", 0) != 0 && line.rfind("e ", 0) != 0) file << line << "\n";
    }
    in.close();
    // The banner covers the bottom 75 pixels of the 540 x 960 window: the bottom corners are
    // those of the safe area above it, and the interface is laid out in that area (540 x 885, a
    // scale of 885 / 1920 pixels per unit), so the menu's top-anchored places are measured down
    // from the top at that scale.
    int frame = 60;
    for (const ScreenCorner corner : CheatMenu::BuiltSequence()) {
        const bool left = corner == ScreenCorner::TopLeft || corner == ScreenCorner::BottomLeft;
        const bool top = corner == ScreenCorner::TopLeft || corner == ScreenCorner::TopRight;
        file << Tap(frame, left ? 10.0f : 530.0f, top ? 950.0f : 85.0f);
        frame += 4;
    }
    file << Tap(130, 307.8f, 825.4f);  // "Levels" on the menu's strip
    file << Tap(180, 270.0f, 367.7f);  // the sixth row from level 20: "25 - Level25"
    file << "end 300\n";
    std::ofstream(replay) << file.str();

    const Testing::CommandRun run = Testing::RunCommand(
        fmt::format("ASAN_OPTIONS=detect_leaks=0 '{}' --headless --replay '{}' --data-dir '{}'",
                    KESTRUNE_PLAYER_EXE, replay, (folder.path() / "replayed").string()));
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("[CheatMenu] opened"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level 25 (Level25) started"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace Kestrune::Player
