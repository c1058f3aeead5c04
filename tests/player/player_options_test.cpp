// The kestrune command line: good lines give the options, bad ones one clear error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player_options.h"

namespace Kestrune::Player {
namespace {

// Passes argument lists, with no program name in front, to ParsePlayerOptions and checks the
// ParsedOptions that comes back, which is either ok() with its options filled in or carries an
// error text. The first test pins the defaults and the field each value lands in. The second walks
// a table that pairs a bad line with a fragment its error must contain.
ParsedOptions Parse(std::vector<std::string_view> args) {
    return ParsePlayerOptions(args);
}

TEST(PlayerOptions, DefaultsAndEveryOption) {
    // The empty list must be accepted, and its result serves as the record of the defaults, also
    // for the scene checked further down.
    const ParsedOptions none = Parse({});
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.options.width, 540);
    EXPECT_EQ(none.options.height, 960);
    EXPECT_EQ(none.options.frames, -1);
    EXPECT_EQ(none.options.fps, 0) << "the game's own frame rate";

    const ParsedOptions all =
        Parse({"--data-dir", "/tmp/d", "--content", "/tmp/c", "--seed", "42", "--window", "720x1280",
               "--fullscreen", "--frames", "90", "--screenshot", "shot.PNG", "--at", "1.25", "--fps", "30"});
    ASSERT_TRUE(all.ok()) << all.error;
    const PlayerOptions& o = all.options;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "/tmp/c");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.frames, 90);
    // The ending is matched without regard to case: shot.PNG passes, while the table below has
    // shot.jpg refused.
    EXPECT_EQ(o.screenshot, "shot.PNG");
    EXPECT_DOUBLE_EQ(o.screenshotAt, 1.25);
    EXPECT_EQ(o.fps, 30);
    // A frame count of 0 is valid, which is why the default for no --frames is -1 and not 0.
    EXPECT_TRUE(Parse({"--headless", "--frames", "0"}).options.headless);
    EXPECT_EQ(none.options.scene, "level");
    EXPECT_EQ(Parse({"--scene", "popup"}).options.scene, "popup");
    EXPECT_TRUE(Parse({"--help"}).options.help);

    const ParsedOptions bot = Parse({"--autoplay", "--headless", "--levels", "3", "--report", "r.json"});
    ASSERT_TRUE(bot.ok()) << bot.error;
    EXPECT_TRUE(bot.options.autoplay);
    EXPECT_EQ(bot.options.levels, 3);
    EXPECT_EQ(bot.options.report, "r.json");
}

TEST(PlayerOptions, BadLinesNameTheProblem) {
    struct Case {
        std::vector<std::string_view> args;
        const char* mentions;
    };
    // Rows for one option probe different rules: 540 and 540x960x2 fail on form, while 10x10 has
    // the right form but lies under the minimum of 64.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames takes a whole number"},
        {{"--frames", "ten"}, "not 'ten'"},
        {{"--seed", "1.5"}, "--seed takes a whole number"},
        {{"--window", "540"}, "WIDTHxHEIGHT"},
        {{"--window", "10x10"}, "64 to 8192"},
        {{"--window", "540x960x2"}, "WIDTHxHEIGHT"},
        {{"--screenshot", "shot.jpg"}, "ending in .png"},
        {{"--screenshot", "a.png", "--at", "-1"}, "--at takes seconds"},
        {{"--at", "2"}, "give --screenshot"},
        {{"--fps", "0"}, "1 to 1000"},
        {{"--scene", "moon"}, "--scene takes level, test, popup, tweens or ui, not 'moon'"},
        {{"--headless", "--screenshot", "a.png"}, "drop --headless"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--autoplay", "--levels", "0"}, "--levels takes a whole number from 1"},
        {{"--levels", "2"}, "--levels is for the bot; add --autoplay"},
        {{"--report", "r.json"}, "--report is for the bot"},
        {{"--autoplay", "--scene", "popup"}, "drop --scene popup"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = Parse(c.args);
        EXPECT_FALSE(parsed.ok()) << c.mentions;
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
        // With a start position of 0, rfind can match only at index 0, so this tests for a prefix.
        EXPECT_EQ(parsed.error.rfind("kestrune: ", 0), 0u);
    }
}

}  // namespace
}  // namespace Kestrune::Player
