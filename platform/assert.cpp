/*
 * A failed check prints to standard error first, then passes a one-line copy to the registered
 * hook, and aborts even if the hook returns.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace Kestrune::Platform {

namespace {
AssertFailureHook g_hook = nullptr;
}  // namespace

void SetAssertFailureHook(AssertFailureHook hook) {
    g_hook = hook;
}

}  // namespace Kestrune::Platform

#if defined(KESTRUNE_ASSERTS)

namespace Kestrune::Platform {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, condition, message);
    std::fflush(stderr);
    if (g_hook != nullptr) {
        // Static storage avoids a heap allocation while failing; snprintf cuts a longer text to
        // 1023 characters.
        static char text[1024];
        std::snprintf(text, sizeof(text), "assertion failed at %s:%d: %s -- %s", file, line, condition,
                      message);
        g_hook(text);
    }
    std::abort();
}

}  // namespace Kestrune::Platform

#endif
