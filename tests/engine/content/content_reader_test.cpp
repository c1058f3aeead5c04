// Validated reading of authored JSON: every bad value is one line naming the file and the place.
#include <gtest/gtest.h>

#include "engine/content/content_reader.h"

namespace Kestrune::Engine {
namespace {

// The order matters: Choice returns an index into this list, so "City" reads as 1, and its error
// message names the entries in this same order.
constexpr std::array<std::string_view, 3> kSkies{"Cloud", "City", "Desert"};

TEST(ContentReader, GoodContentReadsWithoutErrors) {
    const auto json = nlohmann::json::parse(R"({"hp": 120, "count": 3, "name": "Knight", "pos": [1, 2, 3],
        "color": "#ff8000", "tint": [0, 0.5, 1, 0.25], "sky": "City", "ranged": true, "parts": [{"a": 1}, {"a": 2}]})");
    ContentReader reader("units/knight.json", json);
    ContentNode root = reader.root();
    EXPECT_FLOAT_EQ(root["hp"].Float(0), 120.0f);
    EXPECT_EQ(root["count"].Int(1, 10), 3);
    EXPECT_EQ(root["name"].Name(), "Knight");
    EXPECT_EQ(root["pos"].Vec3(), glm::vec3(1, 2, 3));
    // The green byte of "#ff8000" is 0x80 = 128, and bytes are divided by 255, so the channel is
    // about 0.502 and not 0.5.
    EXPECT_NEAR(root["color"].Color().y, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(root["tint"].Color(), glm::vec4(0, 0.5f, 1, 0.25f));
    EXPECT_EQ(root["sky"].Choice(kSkies), 1);
    EXPECT_TRUE(root["ranged"].Bool());
    EXPECT_FLOAT_EQ(root.Optional("speed").Float(0, 100, 4.5f), 4.5f)
        << "absent optional value: the fallback";
    // 1 + 2 = 3 only if both elements are visited, each once.
    int sum = 0;
    for (const ContentNode& part : root["parts"].Elements())
        sum += part["a"].Int();
    EXPECT_EQ(sum, 3);
    EXPECT_TRUE(reader.ok());
}

// The reads below drop their results: a bad value does not stop the reader, which collects one
// line per failure in the order of the reads. Moving a read therefore means moving its line in the
// expected list.
TEST(ContentReader, EveryBadValueIsOneLineWithFileAndPlace) {
    const auto json = nlohmann::json::parse(R"({"hp": "ten", "count": 0, "name": "", "pos": [1, 2],
        "color": "#zz0000", "sky": "Moon", "ranged": 1, "parts": [{"a": 1}, {"b": 2}], "speed": -1, "a/b": 1.5})");
    ContentReader reader("units/bad.json", json);
    ContentNode root = reader.root();
    root["hp"].Float(0);
    root["count"].Int(1, 10);
    root["name"].Name();
    root["pos"].Vec3();
    root["color"].Color();
    root["sky"].Choice(kSkies);
    root["ranged"].Bool();
    for (const ContentNode& part : root["parts"].Elements())
        part["a"].Int();
    // Optional excuses only an absent key. This one is present, so -1 is held to the lower bound
    // of 0 and reported.
    root.Optional("speed").Float(0);
    // The slash belongs to the key itself, so the reported place escapes it as ~1, as JSON Pointer
    // does; unescaped it would look like a member b inside a.
    root["a/b"].Int();
    root["missing"]["deeper"].Int();  // one error for the missing member, none for below it
    const std::vector<std::string> expected{
        "units/bad.json: /hp: expected a number >= 0, found \"ten\"",
        "units/bad.json: /count: expected a whole number from 1 to 10, found 0",
        "units/bad.json: /name: expected a non-empty string, found \"\"",
        "units/bad.json: /pos: expected [x, y, z], found [1,2]",
        "units/bad.json: /color: expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1, "
        "found "
        "\"#zz0000\"",
        "units/bad.json: /sky: expected one of \"Cloud\", \"City\", \"Desert\", found \"Moon\"",
        "units/bad.json: /ranged: expected true or false, found 1",
        "units/bad.json: /parts/1/a: missing (required)",
        "units/bad.json: /speed: expected a number >= 0, found -1",
        "units/bad.json: /a~1b: expected a whole number, found 1.5",
        "units/bad.json: /missing: missing (required)",
    };
    EXPECT_EQ(reader.errors(), expected);
}

TEST(ContentReader, KeysTheLoaderNeverReadAreReported) {
    const auto json = nlohmann::json::parse(
        R"({"speed": 2, "spead": 3, "parts": [{"a": 1, "b": 2}], "skipped": {"x": 1}})");
    ContentReader reader("units/typo.json", json);
    ContentNode root = reader.root();
    root.Optional("speed").Float();
    for (const ContentNode& part : root["parts"].Elements())
        part["a"].Int();
    // This has to follow all the reads, since a key counts as known once it has been read.
    // "skipped" gives one line for itself and none for the "x" inside it.
    reader.ReportUnknownKeys();
    // The lines come in key order (parts, skipped, spead), not in the order of the text, where
    // "spead" stands before "parts".
    const std::vector<std::string> expected{
        "units/typo.json: /parts/0/b: unknown key (misspelt, or not used by the game)",
        "units/typo.json: /skipped: unknown key (misspelt, or not used by the game)",
        "units/typo.json: /spead: unknown key (misspelt, or not used by the game)",
    };
    EXPECT_EQ(reader.errors(), expected);
}

TEST(ContentReader, SyntaxErrorsNameLineAndColumn) {
    std::string error;
    EXPECT_FALSE(
        ParseContentJson("levels/level_01.json", "{\n  \"sky\": \"City\",\n  \"castle\" 3\n}", error));
    // rfind with position 0 tests for a prefix; the wording after it is left open.
    EXPECT_EQ(error.rfind("levels/level_01.json: line 3, column 12: not valid JSON (syntax error", 0), 0u)
        << error;
    EXPECT_TRUE(ParseContentJson("a.json", "{ // comments are allowed\n \"a\": 1 }", error));
    EXPECT_FALSE(ParseContentJson("b.json", "{\"castle\": 1E999}", error)) << "a number past a double";
    // Comparing the whole string also shows that a new failure replaces the earlier message in
    // error and is not appended to it.
    EXPECT_EQ(error, "b.json: not valid JSON (number overflow parsing '1E999')");
    // The first argument is the path to open, the second the name that the message uses.
    EXPECT_FALSE(ReadContentJson("/nonexistent/file.json", "file.json", error));
    EXPECT_EQ(error, "file.json: cannot be read (missing file?)");
}

}  // namespace
}  // namespace Kestrune::Engine
