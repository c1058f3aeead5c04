#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

#if defined(KESTRUNE_ASSERTS)

namespace Kestrune::Platform {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Kestrune::Platform

#endif
