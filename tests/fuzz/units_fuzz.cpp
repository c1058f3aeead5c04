// Fuzz target: the unit and model files (units/*.json, items, castles, kings, effects). The first
// byte picks the kind; bad content is error lines, and what reads without error builds a template.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/unit_templates.h"
#include "engine/world.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune;
    if (size == 0) return 0;
    static Platform::LogCapture quiet;
    quiet.Clear();
    const nlohmann::json json = nlohmann::json::parse(
        reinterpret_cast<const char*>(data) + 1, reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (json.is_discarded()) return 0;
    std::vector<std::string> errors;
    const int kind = data[0] % 5;
    Engine::World world;
    if (kind == 0) {
        const auto unit = ReadUnitFile("units/fuzz.json", "units/fuzz", json, errors);
        if (unit.has_value() == !errors.empty()) std::abort();
        if (unit) BuildUnitTemplate(world, *unit);
    } else {
        const auto prefab =
            ReadPrefabFile("items/fuzz.json", "items/fuzz", static_cast<PrefabKind>(kind - 1), json, errors);
        if (prefab.has_value() == !errors.empty()) std::abort();
        if (prefab) BuildPrefabTemplate(world, *prefab);
    }
    return 0;
}
