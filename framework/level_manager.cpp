// Reading the level table and turning a level number into a level name.
#include "framework/level_manager.h"

#include <fmt/format.h>

#include <map>

#include "framework/csv_reader.h"
#include "framework/text_resources.h"

namespace Kestrune {

// Reads the level table on first use and maps level numbers to names. LoadCsv fetches the text and
// LoadFromText parses it into a local list, replacing _levels only when the whole table is good,
// so a failed reload keeps the earlier one. Levels and LevelName return references into _levels;
// do not hold them across a reload or Unload.
const std::vector<std::string>& LevelManager::Levels() {
    if (!loaded_) LoadLevels();
    return _levels;
}

void LevelManager::LoadLevels() {
    LoadCsv(kLevelsResource);
}

void LevelManager::LoadCsv(std::string_view csvFile) {
    std::optional<TextResources::Text> resource = TextResources::Load(csvFile);
    if (!resource) {
        throw LevelTableError(
            fmt::format("level table {}: not found at {}: ship the table in the content folder", csvFile,
                        TextResources::ExpectedPath(csvFile)));
    }
    LoadFromText(fmt::format("{} ({})", csvFile, resource->path), resource->text);
}

void LevelManager::LoadFromText(std::string_view source, std::string_view text) {
    std::map<std::string, size_t> columns;  // header text -> column index
    std::vector<std::string> levels;
    levels.reserve(100);
    size_t levelColumn = 0;

    CSVReader::LoadFromString(text, [&](int lineIndex, const std::vector<std::string>& line) {
        const int lineNumber = lineIndex + 1;  // as an editor counts
        if (lineIndex == 0) {
            for (size_t i = 0; i < line.size(); ++i) {
                // Unnamed columns are skipped, so several of them do not count as a repeated
                // header.
                if (line[i].empty()) continue;
                // A failed emplace leaves the first entry in place, so the message can name both
                // columns: indexes 1 and 3 are reported as 2 and 4.
                if (!columns.emplace(line[i], i).second) {
                    throw LevelTableError(
                        fmt::format("level table {} line 1: the header \"{}\" appears twice "
                                    "(columns {} and {}): rename one",
                                    source, line[i], columns[line[i]] + 1, i + 1));
                }
            }
            auto it = columns.find(std::string(kLevelColumn));
            if (it == columns.end()) {
                throw LevelTableError(
                    fmt::format("level table {} line 1: no \"{}\" column in the header: the "
                                "first line must name the columns",
                                source, kLevelColumn));
            }
            levelColumn = it->second;
            return;
        }
        // Guards the index below. With the level column at index 2, a line of two fields is
        // refused and the message asks for field 3.
        if (line.size() <= levelColumn) {
            throw LevelTableError(
                fmt::format("level table {} line {}: {} field(s), but the \"{}\" column is "
                            "field {}: add the missing commas",
                            source, lineNumber, line.size(), kLevelColumn, levelColumn + 1));
        }
        levels.push_back(line[levelColumn]);
    });

    // Columns can be empty here only if no header line was delivered, as a header without the
    // level column has already thrown.
    if (columns.empty() && levels.empty()) {
        throw LevelTableError(
            fmt::format("level table {} line 1: the table is empty: it needs a header with a "
                        "\"{}\" column and at least one level",
                        source, kLevelColumn));
    }
    if (levels.empty()) {
        throw LevelTableError(
            fmt::format("level table {} line 2: no level after the header (a last line ending "
                        "in a lone carriage return or an open quote is not read): add at least "
                        "one level",
                        source));
    }
    _levels = std::move(levels);
    loaded_ = true;
}

const std::string& LevelManager::LevelName(int level) {
    const std::vector<std::string>& levels = Levels();
    // Numbers below 1 count as level 1, and numbers past the end wrap round: with 10 names, level
    // 10 gives index 9 and level 11 index 0. The divisor is not zero because a table without
    // levels is refused on loading.
    const int64_t l = level < 1 ? 1 : level;
    return levels[static_cast<size_t>((l - 1) % static_cast<int64_t>(levels.size()))];
}

std::string LevelManager::LevelPath(int level) {
    return std::string(kLevelFolder) + LevelName(level);
}

void LevelManager::Unload() {
    _levels.clear();
    // Makes the next Levels() call read the table again instead of returning the emptied list.
    loaded_ = false;
}

}  // namespace Kestrune
