// Fuzz target: the tuning record (data_config.json). Bad content is error lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/data_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const auto config = Kestrune::ParseDataConfig("data_config.json", text, errors);
    if (config.has_value() != errors.empty()) std::abort();
    return 0;
}
