// Fuzz target: the preference file (preferences.json). Any file gives a store: its values, or
// the defaults with the file set aside; what the store then writes reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/desktop_preferences.h"
#include "platform/log.h"
#include "platform/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune::Platform;
    static LogCapture quiet;  // the set-aside warnings are expected; keep the fuzzer's output clean
    quiet.Clear();
    MemoryStorage storage;
    storage.files()["preferences.json"] = std::string(reinterpret_cast<const char*>(data), size);
    DesktopPreferences store(storage);
    store.SetInt("Sfx", store.GetInt("Sfx", 1) == 0 ? 1 : 0);
    DesktopPreferences reread(storage);
    if (reread.values() != store.values()) std::abort();
    return 0;
}
