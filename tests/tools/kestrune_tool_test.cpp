// kestrune-tool end to end: a profile written from JSON reads back, and bad input is one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_folder.h"

namespace Kestrune {
namespace {

// Runs the built tool through the shell and checks its exit code, its merged stdout and stderr,
// and the files it leaves. Input, when given, is piped in by printf, and the code returned is
// still the tool's, as a pipeline reports its last command. Input and paths sit inside single
// quotes, so they must contain none. With empty input the tool inherits the test's own stdin, so
// such cases must end before reading it.
Testing::CommandRun Tool(const std::string& args, const std::string& input = {}) {
    std::string command = "'" + std::string(KESTRUNE_TOOL_EXE) + "' " + args;
    if (!input.empty()) command = "printf '%s' '" + input + "' | " + command;
    return Testing::RunCommand(command);
}

TEST(KestruneTool, SaveWriteThenShowRoundTrips) {
    Testing::TempFolder folder;
    const std::string file = (folder.path() / "save.dat").string();
    const Testing::CommandRun written = Tool("save write '" + file + "'", R"({"level": 7, "coin": 1234})");
    ASSERT_EQ(written.code, 0) << written.output;
    std::ifstream in(file);
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored.find("level"), std::string::npos) << "the file is enciphered, not plain JSON";

    const Testing::CommandRun show = Tool("save show '" + file + "'");
    ASSERT_EQ(show.code, 0) << show.output;
    // The space after the colon comes from the indented dump that show prints, so this match
    // depends on that format.
    EXPECT_NE(show.output.find("\"level\": 7"), std::string::npos) << show.output;
}

TEST(KestruneTool, BadInputIsOneLineAndAFailingExit) {
    Testing::TempFolder folder;
    const std::string junk = (folder.path() / "junk.dat").string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // tool opens it.
    std::ofstream(junk) << "not a profile";
    struct Case {
        std::string args, input;
        int code;
    };
    // Code 1 comes from a command that ran and failed; 2 means wrong usage: "save" without its two
    // arguments, or a name missing from the command table.
    for (const Case& c : {Case{"save show '" + junk + "'", "", 1},
                          Case{"save show '" + (folder.path() / "none.dat").string() + "'", "", 1},
                          Case{"save write '" + (folder.path() / "w.dat").string() + "'", "{not json", 1},
                          Case{"save", "", 2}, Case{"frobnicate", "", 2}}) {
        const Testing::CommandRun r = Tool(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        // Both output streams are counted together, so an error line plus anything printed to
        // stdout would fail here.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << "\n" << r.output;
    }
}

TEST(KestruneTool, SaveWriteRefusesWhatTheGameWouldReplaceNamingTheField) {
    Testing::TempFolder folder;
    const std::string file = (folder.path() / "save.dat").string();
    struct Case {
        const char* json;
        const char* field;
    };
    // Each record is valid JSON with an out-of-range value, such as level 0 where the minimum is
    // 1, so it passes parsing and is refused by the repair check.
    for (const Case& c :
         {Case{R"({"listCardSelected":[{"idSlot":-1,"cardType":12345}]})", "/listCardSelected/0"},
          Case{R"({"level":0})", "/level"}, Case{R"({"nCoins":-1})", "/nCoins"},
          Case{R"({"listDoingMission":[{"idSlot":0,"typeMission":6}]})",
               "/listDoingMission/0/typeMission"}}) {
        const Testing::CommandRun r = Tool("save write '" + file + "'", c.json);
        EXPECT_EQ(r.code, 1) << c.json << "\n" << r.output;
        EXPECT_NE(r.output.find(c.field), std::string::npos) << r.output;
        // The cases share one path, so a file written by an earlier case would also show up here.
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written";
    }
}

}  // namespace
}  // namespace Kestrune
