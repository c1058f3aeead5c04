// The player executable end to end with the offscreen video driver: it renders the test scene,
// writes the screenshot asked for, and refuses a bad command line with exit code 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "player/png_file.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace Kestrune::Player {
namespace {

// Runs the player with the headless-friendly drivers; returns its exit code and its output.
int RunPlayer(const std::string& args, std::string& output) {
    // Mesa leaks a few bytes at exit, so leak checking is off for this child only.
    const Testing::CommandRun run =
        Testing::RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
                            std::string(KESTRUNE_PLAYER_EXE) + "' " + args);
    output += run.output;
    return run.code;
}

bool Near(Engine::Rgba8 a, Engine::Rgba8 b, int tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    }
    return true;
}

TEST(PlayerSmoke, RendersTheTestSceneIntoAScreenshot) {
    // One file per test process: several build folders may run this test at the same time.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kestrune_player_smoke_" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(path);
    std::string output;
    ASSERT_EQ(RunPlayer("--scene test --frames 30 --fps 1000 --screenshot '" + path.string() + "' --at 0.1",
                        output),
              0)
        << output;
    const auto image = ReadPng(path.string());
    ASSERT_TRUE(image.has_value()) << output;
    EXPECT_EQ(image->width(), 540);
    EXPECT_EQ(image->height(), 960);

    // The top-left corner is the sky's top colour (0.30, 0.56, 0.90).
    EXPECT_TRUE(Near(image->At(0, 0), Engine::ToRgba8({0.30f, 0.56f, 0.90f, 1.0f}), 3))
        << "corner " << int(image->At(0, 0).x) << "," << int(image->At(0, 0).y) << ","
        << int(image->At(0, 0).z);
    // The UI band at the bottom darkens the ground under it, and has white caption text in it.
    const Engine::Rgba8 band = image->At(5, 955), ground = image->At(5, 880);
    EXPECT_LT(band.x + band.y + band.z, (ground.x + ground.y + ground.z) / 2);
    int caption = 0;
    for (int y = 900; y < 960; ++y) {
        for (int x = 0; x < 540; ++x)
            caption += image->At(x, y).x > 220 && image->At(x, y).z > 220 ? 1 : 0;
    }
    EXPECT_GT(caption, 300) << "caption text";

    // Lit shapes: many colours, among them the red cube's shades and the blue sphere's.
    std::set<uint32_t> colours;
    int red = 0, blue = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            const Engine::Rgba8 c = image->At(x, y);
            colours.insert(Engine::PackRgba8(c));
            red += c.x > 120 && c.y < 70 && c.z < 70 ? 1 : 0;
            blue += c.z > 120 && c.x < 90 && c.y < 150 ? 1 : 0;
        }
    }
    EXPECT_GT(colours.size(), 500u) << "not blank: lit surfaces shade smoothly";
    EXPECT_GT(red, 1000) << "the red cube";
    EXPECT_GT(blue, 1000) << "the blue sphere";
    std::filesystem::remove(path);
}

// A screenshot run steps 1/fps per frame without waiting, so the same seed gives the same picture,
// and it ends after the screenshot by itself.
TEST(PlayerSmoke, AScreenshotOfALevelIsTheSameEveryRunAndEndsTheRun) {
    Testing::TempFolder folder;
    std::vector<Engine::Image> pictures;
    for (const char* name : {"a", "b"}) {
        const auto shot = folder.path() / (std::string(name) + ".png");
        const auto data = folder.path() / name;
        std::string output;
        ASSERT_EQ(RunPlayer(fmt::format("--autoplay --seed 3 --screenshot '{}' --at 4 --data-dir '{}'",
                                        shot.string(), data.string()),
                            output),
                  0)
            << output;
        EXPECT_NE(output.find("game time 4.00 s"), std::string::npos) << output;
        auto image = ReadPng(shot.string());
        ASSERT_TRUE(image.has_value()) << output;
        pictures.push_back(std::move(*image));
    }
    const Engine::Image &a = pictures[0], &b = pictures[1];
    ASSERT_EQ(a.width(), b.width());
    EXPECT_TRUE(a.pixels() == b.pixels()) << "two runs of seed 3 drew different frames at 4 s";
    // By 4 s the boot screen is long gone: the top-left corner of the picture is the level's sky,
    // not the boot screen's dark blue.
    const Engine::Rgba8 sky = a.At(2, 200);
    EXPECT_GT(sky.z, 150) << "still the boot screen: " << int(sky.x) << "," << int(sky.y) << ","
                          << int(sky.z);
}

TEST(PlayerSmoke, HeadlessRunsTheFirstLevelWithoutAWindow) {
    Testing::TempFolder data;  // a fresh profile, kept out of the user's own data folder
    std::string output;
    ASSERT_EQ(RunPlayer("--headless --frames 90 --fps 30 --seed 7 --data-dir '" + data.path().string() + "'",
                        output),
              0)
        << output;
    EXPECT_NE(output.find("level 1 (Level01) started"), std::string::npos) << output;
    EXPECT_NE(output.find("90 frames at 30 fps, 3.00 s of game time, seed 7"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "save.dat")) << "the fresh profile was written";
}

TEST(PlayerSmoke, HeadlessRunsAtTheGamesOwnFrameRateUnlessFpsIsGiven) {
    // The game asks for 60 frames a second at start-up and 120 once its level plays; the headless
    // runner follows it, so a level's report shows the game as played. --fps overrides it.
    struct Case {
        std::string fps;
        int shownFps;
        double minSeconds, maxSeconds;  // game time of the 240 frames
    };
    for (const Case& c : {Case{"", 120, 2.0, 3.0}, Case{"--fps 30", 30, 7.99, 8.01}}) {
        Testing::TempFolder data;
        std::string output;
        ASSERT_EQ(RunPlayer("--headless --frames 240 " + c.fps + " --data-dir '" + data.path().string() + "'",
                            output),
                  0)
            << output;
        const std::string summary = "240 frames at " + std::to_string(c.shownFps) + " fps, ";
        const auto at = output.find(summary);
        ASSERT_NE(at, std::string::npos) << output;
        double gameSeconds = 0.0;
        ASSERT_EQ(std::sscanf(output.c_str() + at + summary.size(), "%lf s", &gameSeconds), 1) << output;
        EXPECT_GE(gameSeconds, c.minSeconds) << c.fps;
        EXPECT_LE(gameSeconds, c.maxSeconds) << c.fps;
    }
    std::string help;
    ASSERT_EQ(RunPlayer("--help", help), 0);
    EXPECT_NE(help.find("120 while a level plays"), std::string::npos) << help;
}

TEST(PlayerSmoke, BadArgumentsExitWithCodeTwoAndOneLine) {
    std::string output;
    EXPECT_EQ(RunPlayer("--window 12", output), 2);
    EXPECT_EQ(output.find("kestrune: --window"), 0u) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
}

}  // namespace
}  // namespace Kestrune::Player
