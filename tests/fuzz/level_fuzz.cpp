// Fuzz target: the level loader (levels/*.json). Bad content is error lines, never a crash; a
// level that loads has no error lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const auto level = Kestrune::ParseLevel("levels/fuzz.json", "fuzz", text, errors);
    if (level.has_value() != errors.empty()) std::abort();
    return 0;
}
