// LevelManager: the ordered list of level names from the "Levels" table (a CSV resource whose
// header names a "Level" column; other columns are ignored). The list is shorter than the levels a
// player reaches, so play cycles through it: level L plays the name at (L - 1) mod N.
//
// A bad table is a content error (LevelTableError) raised to the caller of the load, naming the
// resource and the line: no "Level" column, a header named twice, a line too short to reach the
// "Level" column, no data line. The list is left as it was when a load fails.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

class LevelTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelManager {
public:
    static constexpr std::string_view kLevelsResource = "Levels";
    static constexpr std::string_view kLevelColumn = "Level";
    static constexpr std::string_view kLevelFolder = "Levels/";  // level assets live under it

    // The list; loads the table first if it has not been loaded. Throws LevelTableError.
    static const std::vector<std::string>& Levels();
    // Rebuilds the list from "Levels" (also when the experiment variant changes).
    static void LoadLevels();
    // Rebuilds the list from the named text resource.
    static void LoadCsv(std::string_view csvFile);
    // Rebuilds the list from table text; `source` names it in errors ("Levels (content/Levels.csv)").
    static void LoadFromText(std::string_view source, std::string_view text);

    // The level name for a 1-based level number (below 1 counts as 1), cycling through the list.
    static const std::string& LevelName(int level);
    // "Levels/" + LevelName(level): the level content to load.
    static std::string LevelPath(int level);

    // Forgets the list, so the next Levels() reads the table again (tests, content reload).
    static void Unload();

private:
    static inline std::vector<std::string> _levels;
    static inline bool loaded_ = false;
};

}  // namespace Kestrune
