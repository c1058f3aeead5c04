// Type names and run numbers for Singleton<T>.
#include "framework/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

namespace Kestrune {

std::string FullTypeName(const std::type_info& info) {
    int status = 0;
    char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name stands in. The characters are copied into a string
    // because the demangled buffer is freed on the next line.
    const std::string spelled = (status == 0 && raw != nullptr) ? raw : info.name();
    std::free(raw);
    std::string name;
    name.reserve(spelled.size());
    for (size_t i = 0; i < spelled.size(); ++i) {
        const bool scope = spelled[i] == ':' && i + 1 < spelled.size() && spelled[i + 1] == ':';
        name += scope ? '.' : spelled[i];
        // Steps over the second colon of a pair, so A::B gives A.B while a single colon is copied.
        i += scope;
    }
    return name;
}

uint64_t SingletonRun::NextId() {
    // Counting starts at 1 because 0 means that no world is running.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

uint64_t SingletonRun::Current() {
    Engine::World* world = Engine::World::Current();
    return world == nullptr ? 0 : world->Get<SingletonRun>().id();
}

}  // namespace Kestrune
