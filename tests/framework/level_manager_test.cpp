// The level table: names read from the "Level" column, the cycling lookup, the shipped table, and
// one clear error per bad table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/level_manager.h"
#include "framework/text_resources.h"

namespace Kestrune {
namespace {

using Names = std::vector<std::string>;

// Feeds tables to the static `LevelManager` and reads back the names or the error. Most tests pass
// text straight to `LoadFromText` through `Load`; the last two go through the resource folder
// instead. The level list and the folder are both shared by the whole process, so the destructor
// unloads the one and resets the other, and no test sees what another left behind.
class LevelTable : public ::testing::Test {
protected:
    ~LevelTable() override {
        LevelManager::Unload();
        TextResources::SetFolder({});
    }
    Names Load(std::string_view text) {
        LevelManager::LoadFromText("Levels (test)", text);
        return LevelManager::Levels();
    }
};

TEST_F(LevelTable, ReadsTheLevelColumnWhateverElseTheTableHolds) {
    struct Case {
        const char* text;
        Names names;
    };
    // The column is found by its header, not its position, and a comma or doubled quote inside a
    // quoted field does not split it. One trailing newline just ends the last row, but a second
    // one adds a row with an empty name.
    const Case cases[] = {
        {"Level\nA\nB", {"A", "B"}},
        {"Level\r\nA\r\nB\r\n", {"A", "B"}},
        {"Level,Note\nA,\"big, loud\"\nB,\"the \"\"boss\"\" and \"\"king\"\"\"\n", {"A", "B"}},
        {"Note,Level\nx,A\n\"y,z\",B\n", {"A", "B"}},
        {"Level\nA\n\n", {"A", ""}},
        {",Level,\nx,A,\n", {"A"}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Load(k.text), k.names) << k.text;
}

TEST_F(LevelTable, LevelNumbersCycleThroughTheList) {
    Load("Level\nFirst\nSecond\nThird\n");
    struct Case {
        int level;
        const char* name;
    };
    // With three names, level 4 gives index (4 - 1) % 3 = 0, "First", and 8 gives 7 % 3 = 1,
    // "Second". Numbers below 1 give the first level and do not wrap backwards, which would make 0
    // "Third".
    for (Case k : {Case{1, "First"}, Case{3, "Third"}, Case{4, "First"}, Case{8, "Second"}, Case{0, "First"},
                   Case{-4, "First"}}) {
        EXPECT_EQ(LevelManager::LevelName(k.level), k.name) << "level " << k.level;
    }
    EXPECT_EQ(LevelManager::LevelPath(5), "Levels/Second");
}

TEST_F(LevelTable, ABadTableIsOneErrorNamingTheResourceAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Name,Note\nA,x\n", "level table Levels (test) line 1: no \"Level\" column in the header"},
        {"Level,Note,Level\nA,x,B\n", "level table Levels (test) line 1: the header \"Level\" appears twice"},
        {"Note,Level\nx,A\ny\n",
         "level table Levels (test) line 3: 1 field(s), but the \"Level\" column is field 2"},
        {"Level\n", "level table Levels (test) line 2: no level after the header"},
        {"Level\nA\r", "level table Levels (test) line 2: no level after the header"},
        {"", "level table Levels (test) line 1: the table is empty"},
    };
    // A good list is loaded first, so each failed load can be shown to leave it alone.
    Load("Level\nKept\n");
    for (const Case& k : cases) {
        try {
            LevelManager::LoadFromText("Levels (test)", k.text);
            ADD_FAILURE() << k.text << " was accepted";
        } catch (const LevelTableError& e) {
            // `rfind` from position 0 can match only at the start, so the message may go on after
            // the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(k.message, 0), 0u) << e.what();
        }
        EXPECT_EQ(LevelManager::Levels(), Names{"Kept"}) << "a failed load leaves the list as it was";
    }
}

TEST_F(LevelTable, TheShippedTableNamesTenLevelsThatExist) {
    // With nothing loaded, `Levels` has to read the table from the resource folder.
    LevelManager::Unload();
    const Names& names = LevelManager::Levels();
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        EXPECT_TRUE(std::filesystem::exists(TextResources::folder() + "/levels/" + name + ".json")) << name;
    }
}

TEST_F(LevelTable, AMissingResourceSaysWhereItWasLookedFor) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrune-level-table-test";
    std::filesystem::create_directories(folder);
    TextResources::SetFolder(folder.string());
    // Removes a table left by an interrupted run; a file that is not there is no error.
    std::filesystem::remove(folder / "Levels.csv");
    EXPECT_THROW(
        {
            try {
                LevelManager::LoadLevels();
            } catch (const LevelTableError& e) {
                EXPECT_NE(std::string(e.what()).find((folder / "Levels.csv").string()), std::string::npos);
                // Rethrown so that `EXPECT_THROW` still sees the exception after its text was
                // checked.
                throw;
            }
        },
        LevelTableError);

    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(folder / "Levels.csv") << "Level\nOnly\n";
    LevelManager::LoadLevels();
    EXPECT_EQ(LevelManager::Levels(), Names{"Only"});
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Kestrune
