// The content check: the shipped content is sound, and a folder with known mistakes gives exactly
// one line for each. The bad folder is the shipped content with the broken files of
// tests/fixtures/content_bad laid over it and one unit template removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/content_check.h"
#include "battle/level_data.h"
#include "framework/level_manager.h"
#include "model/data_config.h"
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

// The shipped curve: thirty levels in the table before it cycles; every card kind is dealt on the
// track of some level, never before the level its card needs and at most ten levels after it.
TEST(ContentCheck, TheShippedLevelsDealEveryCardKindInItsLevelBand) {
    std::vector<std::string> errors;
    const auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors);
    ASSERT_TRUE(config.has_value()) << Joined(errors);
    LevelManager::Unload();
    const std::vector<std::string> levels = LevelManager::Levels();
    LevelManager::Unload();
    ASSERT_EQ(levels.size(), 30u);
    std::vector<int> first(kCardTypeCount, 0);  // level number where each kind is first dealt
    for (size_t i = 0; i < levels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const auto level = LoadLevel(KESTRUNE_CONTENT_DIR, levels[i], errors);
        ASSERT_TRUE(level.has_value()) << Joined(errors);
        for (const TrackObject& o : level->objects) {
            if (o.kind != TrackObjectKind::Card) continue;
            const CardData* card = config->FindCardData(o.cardType);
            ASSERT_NE(card, nullptr) << Name(o.cardType);
            EXPECT_GE(number, card->levelRequired) << levels[i] << " deals " << Name(o.cardType)
                                                   << ", which needs level " << card->levelRequired;
            int& seen = first[static_cast<size_t>(o.cardType)];
            if (seen == 0) seen = number;
        }
    }
    for (int t = 0; t < kCardTypeCount; ++t) {
        const auto type = static_cast<CardType>(t);
        const int needs = config->FindCardData(type)->levelRequired;
        EXPECT_TRUE(first[t] >= needs && first[t] <= needs + 10)
            << Name(type) << " needs level " << needs << " but is first dealt at level " << first[t]
            << " (0: never)";
    }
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
        "levels/Level02.json: /objects/0: expected an amount with a card face (1, 3, 5, 7, -1, -2, -3, 2, 4, "
        "6, "
        "8, 9, 10, 12), but PlusN has -4",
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
