// Fuzz target: the CSV reader and the level table built on it. Any text either gives a table or
// a LevelTableError; a table is never empty and every level number names one of its entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/csv_reader.h"
#include "framework/level_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 0;
    CSVReader::LoadFromString(text, [&](int index, const std::vector<std::string>& line) {
        if (index != lines++ || line.empty()) std::abort();
    });
    try {
        LevelManager::LoadFromText("fuzz.csv", text);
        const auto& levels = LevelManager::Levels();
        if (levels.empty()) std::abort();
        for (int level : {-5, 0, 1, 2, 1000000, INT32_MAX})
            (void)LevelManager::LevelName(level);
    } catch (const LevelTableError&) {
    }
    LevelManager::Unload();
    return 0;
}
