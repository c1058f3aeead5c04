// KESTRUNE_ASSERT(condition, "message"): an invariant of the code, checked in Debug and sanitizer
// builds and compiled out of Release (the condition is then not evaluated, so it must have no effect
// the program relies on). A failed check writes the condition, the message, the file and the line to
// standard error and aborts, so a debugger or the sanitizer's report stops at the caller. The
// message names the likely mistake and its fix.
#pragma once

namespace Kestrune::Platform {
// Called with the failure's text (file, line, condition and message, one line) just before a
// failed check aborts, so a crash report can keep the message; null (the default): none.
using AssertFailureHook = void (*)(const char* text);
void SetAssertFailureHook(AssertFailureHook hook);
}  // namespace Kestrune::Platform

#if defined(KESTRUNE_ASSERTS)

namespace Kestrune::Platform {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace Kestrune::Platform

#define KESTRUNE_ASSERT(condition, message)                                                            \
    do {                                                                                               \
        if (!(condition)) ::Kestrune::Platform::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)

#else

// sizeof keeps the condition compiled (names checked, no unused-variable warnings) but never run.
#define KESTRUNE_ASSERT(condition, message) ((void)sizeof(!(condition)))

#endif
