// A designer's own content folder (--content) and a level that cannot start, end to end: the
// folder's own level table is the one played; a level the table names but the folder lacks ends
// a headless run (bot or not) with its error and exit status 1, and a windowed run shows the
// error over the level (and still exits with 1 when it ends).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "player/level_failure.h"
#include "player/png_file.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace Kestrune::Player {
namespace {

namespace fs = std::filesystem;

// The shipped content without its levels, with the level table and levels of a fixture folder
// (tests/fixtures/<fixture>) laid over it, and `table` as the level table when given.
fs::path DesignerContent(const Testing::TempFolder& temp, const std::string& fixture,
                         const std::string& table = {}) {
    const fs::path dir = temp.path() / "content";
    fs::copy(KESTRUNE_CONTENT_DIR, dir, fs::copy_options::recursive);
    fs::remove_all(dir / "levels");
    fs::copy(fs::path(KESTRUNE_TEST_FIXTURES) / fixture, dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (!table.empty()) temp.WriteFile("content/Levels.csv", table);
    return dir;
}

// The player under `timeout`, so a run that never ends fails the test instead of hanging it.
Testing::CommandRun RunPlayer(const fs::path& content, const fs::path& data, const std::string& args) {
    return Testing::RunCommand(fmt::format(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 120 '{}' "
        "--content '{}' --data-dir '{}' {}",
        KESTRUNE_PLAYER_EXE, content.string(), data.string(), args));
}

TEST(LevelFailure, TheChosenContentFolderBringsItsOwnLevelTable) {
    Testing::TempFolder temp;
    const fs::path content = DesignerContent(temp, "content_trap");
    const Testing::CommandRun run = RunPlayer(content, temp.path(), "--headless --frames 30");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("level 1 (TrapCard) started"), std::string::npos) << run.output;
}

TEST(LevelFailure, AHeadlessRunEndsWithTheErrorAndStatusOne) {
    Testing::TempFolder temp;
    const fs::path content = DesignerContent(temp, "content_trap", "Level\nTrapCard\nAbsent\n");
    // The second line of the table, started with --level: with and without the bot.
    for (const char* args : {"--headless --autoplay --levels 1 --level 2", "--headless --level 2"}) {
        const Testing::CommandRun run = RunPlayer(content, temp.path() / "data", args);
        EXPECT_EQ(run.code, kLevelFailedExitCode) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("levels/Absent.json: cannot be read (missing file?)"), std::string::npos)
            << args << "\n"
            << run.output;
        EXPECT_NE(run.output.find("kestrune: stopped: the level cannot go on"), std::string::npos)
            << args << "\n"
            << run.output;
        fs::remove_all(temp.path() / "data");
    }
}

TEST(LevelFailure, AWindowShowsTheErrorOverTheLevel) {
    Testing::TempFolder temp;
    const fs::path content = DesignerContent(temp, "content_trap", "Level\nAbsent\n");
    const fs::path shot = temp.path() / "shot.png";
    const Testing::CommandRun run =
        RunPlayer(content, temp.path() / "data",
                  fmt::format("--frames 60 --fps 1000 --screenshot '{}' --at 0.5", shot.string()));
    EXPECT_EQ(run.code, kLevelFailedExitCode) << run.output;
    const auto image = ReadPng(shot.string());
    ASSERT_TRUE(image.has_value()) << run.output;
    // The title's orange-red and the white of the error line, both on the dark band in the middle.
    int title = 0, white = 0;
    for (int y = image->height() / 3; y < image->height() * 2 / 3; ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const Engine::Rgba8 c = image->At(x, y);
            title += c.x > 200 && c.y > 80 && c.y < 150 && c.z < 130 ? 1 : 0;
            white += c.x > 200 && c.y > 200 && c.z > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(title, 300) << "the title \"The level cannot start\"";
    EXPECT_GT(white, 60) << "the error line";
}

TEST(LevelFailure, TheErrorTextKeepsTheFirstLinesAndCountsTheRest) {
    EXPECT_EQ(LevelErrorText({"a", "b"}, 3), "a\nb");
    EXPECT_EQ(LevelErrorText({"a", "b", "c", "d"}, 2), "a\nb\n... and 2 more");
}

}  // namespace
}  // namespace Kestrune::Player
