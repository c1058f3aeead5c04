// Type names and run numbers for Singleton<T>.
#include "framework/singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Kestrune {

// Turns mangled type names into readable ones, falling back to the raw name on failure, and
// numbers worlds so that Singleton<T> can notice a new run.
std::string FullTypeName(const std::type_info& info) {
    int status = 0;
    char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw != nullptr) ? raw : info.name();
    std::free(raw);
    return name;
}

uint64_t SingletonRun::NextId() {
    // Numbering starts at 1, which leaves 0 to mean no world.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

uint64_t SingletonRun::Current() {
    Engine::World* world = Engine::World::Current();
    return world == nullptr ? 0 : world->Get<SingletonRun>().id();
}

}  // namespace Kestrune
