// Fatal-error handlers. Everything the handlers need is made at install time (the file name) or
// kept formatted by the recorder (the replay text), so writing the report is open, write and
// close: no allocation, no formatting, safe inside a signal handler.
#include "player/crash_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <typeinfo>

#include "platform/assert.h"
#include "player/replay.h"

namespace Kestrune::Player {

namespace {

const ReplayRecorder* g_recorder = nullptr;
char g_path[4096] = "";
char g_message[1024] = "";
volatile sig_atomic_t g_written = 0;  // the report is written once: the first error's message stays

void WriteAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

const char* SignalText(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bad memory access)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted; the reason, when there is one, is printed above)";
        default:
            return "a fatal signal";
    }
}

void OnSignal(int signal) {
    WriteCrashReport(SignalText(signal));
    // Die of the same signal, so the exit status and any core dump say what happened.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnTerminate() {
    // The uncaught exception's message, when there is one (formatting here is allowed: terminate
    // runs in normal context, not in a signal handler).
    std::snprintf(g_message, sizeof(g_message), "uncaught exception");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            std::snprintf(g_message, sizeof(g_message), "uncaught exception %s: %s", typeid(e).name(),
                          e.what());
        } catch (...) {
            std::snprintf(g_message, sizeof(g_message), "uncaught exception of an unknown type");
        }
    }
    for (char* c = g_message; *c != '\0'; ++c)
        if (*c == '\n' || *c == '\r') *c = ' ';  // the crash line is one line
    WriteCrashReport(g_message);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

void InstallCrashReport(const ReplayRecorder& recorder, const std::string& folder) {
    g_recorder = &recorder;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%dT%H%M%S", &local);
    std::snprintf(g_path, sizeof(g_path), "%s%scrash-%s-%ld.replay", folder.c_str(),
                  folder.empty() ? "" : "/", stamp, static_cast<long>(::getpid()));
    std::set_terminate(OnTerminate);
    // A failed KESTRUNE_ASSERT writes its own message before the abort that follows.
    Platform::SetAssertFailureHook([](const char* text) { WriteCrashReport(text); });
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, OnSignal);
}

const char* WriteCrashReport(const char* message) {
    if (g_recorder == nullptr || g_path[0] == '\0') return "";
    if (g_written != 0) return g_path;
    g_written = 1;
    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        WriteText(STDERR_FILENO, "kestrune: fatal error; the crash report could not be written to ");
        WriteText(STDERR_FILENO, g_path);
        WriteText(STDERR_FILENO, "\n");
        return "";
    }
    const std::string& body = g_recorder->body();
    WriteAll(fd, body.data(), body.size());
    WriteText(fd, "crash ");
    WriteText(fd, message);
    WriteText(fd, "\n");
    WriteText(fd, g_recorder->EndLine());
    ::fsync(fd);
    ::close(fd);
    WriteText(STDERR_FILENO, "kestrune: fatal error: ");
    WriteText(STDERR_FILENO, message);
    WriteText(STDERR_FILENO, "\nkestrune: the crash report (a replay of the run so far) is ");
    WriteText(STDERR_FILENO, g_path);
    WriteText(STDERR_FILENO, "\n");
    return g_path;
}

}  // namespace Kestrune::Player
