// The content check: the shipped content is sound, and a folder with known mistakes gives exactly
// one line for each. The bad folder is the shipped content with the broken files of
// tests/fixtures/content_bad laid over it and one unit template removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/content_check.h"
#include "support/temp_folder.h"

namespace Kestrune {
namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

TEST(ContentCheck, TheShippedContentIsSound) {
    const std::vector<std::string> errors = CheckContent(KESTRUNE_CONTENT_DIR);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(ContentCheck, EveryMistakeOfABadFolderIsOneExactLine) {
    Testing::TempFolder temp;
    const fs::path dir = temp.path() / "content";
    fs::copy(KESTRUNE_CONTENT_DIR, dir, fs::copy_options::recursive);
    fs::copy(KESTRUNE_TEST_FIXTURES "/content_bad", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir / "units" / "spider_enemy.json");

    const std::vector<std::string> expected = {
        "data_config.json: /units/Spider/enemy: expected the name of a template, but \"units/spider_enemy\" "
        "has no "
        "file units/spider_enemy.json",
        "units/dino_enemy.json: /typeChar: expected \"Dino\" (data_config.json /units/Dino/enemy names this "
        "template), found \"Chicken\"",
        "items/ufo.json: /root/tag: expected \"Disaster\" (the tag of item objects), found \"Player\"",
        "castles/red_castle.json: /root/children: expected a first child \"Standing\" and a second child "
        "\"Fallen\", "
        "found [{\"name\":\"Fallen\"},{\"name\":\"Standing\"}]",
        "kings/blue_king.json: /animator/states: expected a state named \"Dead\"",
        "effects/hit.json: /burst/count: expected a whole number from 1 to 10000, found 0",
        "effects/hit.json: /burst/lifetme: unknown key (misspelt, or not used by the game)",
        "levels/Level01.json: /sky: expected one of \"Cloud\", \"City\", \"Desert\", \"Dark\", found "
        "\"Green\"",
        "levels/Level99.json: cannot be read (missing file?)",
    };
    EXPECT_EQ(Joined(CheckContent(dir.string())), Joined(expected));
}

TEST(ContentCheck, AFolderThatDoesNotExistIsOneLine) {
    EXPECT_EQ(CheckContent("/no/such/content"),
              (std::vector<std::string>{"/no/such/content: not a content folder (no such directory)"}));
}

}  // namespace
}  // namespace Kestrune
