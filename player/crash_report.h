// The crash report: when the player meets a fatal error (an uncaught exception, SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, a failed KESTRUNE_ASSERT) it writes the run so far as a replay file in
// the data folder, "crash-<yyyyMMddTHHmmss>-<pid>.replay", with a "crash" line holding the message
// (an assertion's own: file, line, condition and message), prints where it is on standard error, and ends as
// the error would have. Play it back with `kestrune --replay FILE` to reach the moment of the crash. Nothing
// removes these files: a normal exit leaves them (and every other file of the data folder) as they are.
#pragma once

#include <string>

namespace Kestrune::Player {

class ReplayRecorder;

// Installs the handlers for the rest of the process; `recorder` must live as long. `folder` is
// the data folder (empty: the current folder).
void InstallCrashReport(const ReplayRecorder& recorder, const std::string& folder);
// Writes the report now with `message` and returns its path (empty when it could not be
// written). The handlers call it; it allocates nothing, so it is safe in a signal handler.
const char* WriteCrashReport(const char* message);

}  // namespace Kestrune::Player
