// The level format: the shipped levels load, and bad levels are refused with their error lines.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "battle/level_data.h"

namespace Kestrune {
namespace {

TEST(LevelData, ShippedLevelsLoad) {
    // Keys are summed over the ten levels, so a single level may have none.
    int keys = 0;
    for (int i = 1; i <= 10; ++i) {
        // Pads to two digits: 1 gives Level01 and 10 gives Level10.
        const std::string name = fmt::format("Level{:02}", i);
        std::vector<std::string> errors;
        auto level = LoadLevel(KESTRUNE_CONTENT_DIR, name, errors);
        ASSERT_TRUE(level) << name << ": " << (errors.empty() ? "" : errors.front());
        EXPECT_GT(level->CountOf(TrackObjectKind::Card), 3) << name;
        // bossData holds the units of both sides, so the test looks for at least one enemy among
        // them.
        EXPECT_TRUE(
            std::any_of(level->bossData.begin(), level->bossData.end(), [](auto& u) { return u.isBot; }));
        keys += level->CountOf(TrackObjectKind::Key);
    }
    EXPECT_GE(keys, 10);
}

// The cases below edit this text by position, so the order matters: objects 0 to 4 are a card, a
// gate, a door trap, its button and a saw. The button names the door by the id "d", and both units
// stand beyond the track's length of 60. Keep it valid, since each case expects its own edit to
// cause the first error.
const char* kGoodLevel = R"({
  "sky": "City", "castle": "RedCastle", "track": {"length": 60},
  "units": [{"kind": "Human", "side": "player", "hp": 100, "atk": 10, "position": [0, 0, 66]},
            {"kind": "Dino", "side": "enemy", "hp": 300, "atk": 20, "position": [0, 0, 80], "rotate": [0, 180, 0]}],
  "objects": [{"kind": "card", "cardType": "PlusN", "amount": -2, "position": [1, 0, 10]},
              {"kind": "gate", "gateType": "MinusCard", "isMove": true, "speed": 0.5, "position": [0, 0, 20]},
              {"kind": "trap", "id": "d", "typeTrap": "Door", "position": [0, 0, 30]},
              {"kind": "doorButton", "doors": ["d"], "position": [2, 0, 25]},
              {"kind": "saw", "position": [0, 0, 40]}]
})";

TEST(LevelData, FieldsAndDefaults) {
    std::vector<std::string> errors;
    auto level = ParseLevel("levels/Test.json", "Test", kGoodLevel, errors);
    ASSERT_TRUE(level) << errors.front();
    EXPECT_EQ(level->skyBox, SkyBox::City);
    EXPECT_EQ(level->castle, CastleKind::RedCastle);
    // The end lies at the track's length along z, so a length of 60 puts it at (0, 0, 60).
    EXPECT_EQ(level->endPosition(), glm::vec3(0, 0, 60));
    ASSERT_EQ(level->bossData.size(), 2u);
    EXPECT_TRUE(level->bossData[1].isBot);
    EXPECT_EQ(level->bossData[1].model, TypeChar::Dino);
    // The unit gives no scale, so it gets 1 on each axis.
    EXPECT_EQ(level->bossData[0].scale, glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(level->objects[0].amount, -2.0f);
    EXPECT_TRUE(level->objects[1].isMove);
    EXPECT_FLOAT_EQ(level->objects[4].speed, 10.0f) << "a saw without a speed slides at 10";
    // The track gives only its length; the border falls back to 3.5.
    EXPECT_FLOAT_EQ(level->track.border, 3.5f);
}

TEST(LevelData, BadLevelsAreRefusedWithTheirErrorLine) {
    struct Case {
        // Edits the parsed sample in place to break one rule; the rest must stay valid, or another
        // error could come first.
        std::function<void(nlohmann::json&)> spoil;
        std::string error;
    };
    const std::vector<Case> cases{
        {[](auto& j) { j["castle"] = "GreenCastle"; },
         "levels/Test.json: /castle: expected one of \"YellowCastle\", \"GrayCastle\", \"PurpleCastle\", "
         "\"BrownCastle\", \"RedCastle\", \"BlackCastle\", \"BlueCastle\", found \"GreenCastle\""},
        {[](auto& j) { j["units"][0]["side"] = "enemy"; },
         "levels/Test.json: /units: expected at least one unit with \"side\": \"player\""},
        {[](auto& j) {
             // z = 10 is on the track, where units may not stand: the battlefield begins at the
             // track's end, 60 here.
             j["units"][1]["position"] = {0, 0, 10};
         },
         "levels/Test.json: /units/1/position: expected a place on the battlefield: x from -9 to 9, z from "
         "60 to 100, "
         "found [0,0,10]"},
        {[](auto& j) { j["objects"][0]["amount"] = 0; },
         "levels/Test.json: /objects/0/amount: expected a whole number from -10 to 10, not 0, found 0"},
        {[](auto& j) {
             // Replaces the whole object, so it needs a valid position of its own for the amount
             // to be the first error. An xN card refuses 1 and -1 as well as 0, while a PlusN card
             // refuses only 0.
             j["objects"][0] = {{"kind", "card"}, {"cardType", "xN"}, {"amount", 1}, {"position", {0, 0, 5}}};
         },
         "levels/Test.json: /objects/0/amount: expected a whole number from -5 to 5, not -1, 0 or 1, found "
         "1"},
        {[](auto& j) {
             // The opposite of the unit case: z = 75 would suit a unit but lies past the track,
             // where objects may not be.
             j["objects"][1]["position"] = {0, 0, 75};
         },
         "levels/Test.json: /objects/1/position: expected a place on the track: x from -4.5 to 4.5, z "
         "between 0 and "
         "60, found [0,0,75]"},
        {[](auto& j) { j["objects"][3]["doors"] = {"e"}; },
         "levels/Test.json: /objects/3/doors/0: expected the id of a trap with \"typeTrap\": \"Door\", found "
         "\"e\""},
        {[](auto& j) { j["objects"][4]["id"] = "d"; },
         "levels/Test.json: /objects/4/id: expected an id not used before (\"d\" is), found \"d\""},
        {[](auto& j) { j["objects"][4]["kind"] = "lava"; },
         "levels/Test.json: /objects/4/kind: expected one of \"card\", \"gate\", \"thief\", \"axe\", "
         "\"saw\", \"trap\", "
         "\"ball\", \"hand\", ..., found \"lava\""},
        {[](auto& j) { j.erase("track"); }, "levels/Test.json: /track: missing (required)"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so one case's damage never reaches the next.
        nlohmann::json j = nlohmann::json::parse(kGoodLevel);
        c.spoil(j);
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseLevel("levels/Test.json", "Test", j.dump(), errors)) << c.error;
        ASSERT_FALSE(errors.empty()) << c.error;
        // Only the first line is compared, so one edit may lead to further errors. The text must
        // match exactly, path and found value included, so rewording a message means changing it
        // here too.
        EXPECT_EQ(errors[0], c.error);
    }
    std::vector<std::string> errors;
    // The name is refused for its form, so the error speaks of the name and not of a file path,
    // unlike the missing Level99 below.
    EXPECT_FALSE(LoadLevel(KESTRUNE_CONTENT_DIR, "../data_config", errors));
    EXPECT_EQ(errors.at(0), "level name \"../data_config\" is not a plain file name");
    // Emptied so that at(0) reads the error of the next call and not the one just checked.
    errors.clear();
    EXPECT_FALSE(LoadLevel(KESTRUNE_CONTENT_DIR, "Level99", errors));
    EXPECT_EQ(errors.at(0), "levels/Level99.json: cannot be read (missing file?)");
}

}  // namespace
}  // namespace Kestrune
