/*
 * Sends each log line to one shared sink, or to standard error while that sink is empty. Writing
 * and swapping the sink take the same mutex, so a swap waits for a line in progress. LogCapture is
 * built on the swap: it installs a sink that stores lines in itself and puts the earlier one back
 * when destroyed, so nested captures must end in reverse order.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace Kestrune::Platform {

namespace {

std::mutex& SinkMutex() {
    // Built on first use, so logging from another file's static initialiser works.
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    // The analytics start-up check may log from its own thread.
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
        // The sink runs with the mutex held, so it must not log or call SetSink itself.
        sink(level, text);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_) {
        // The default empty fragment is found in any text, so Count(level) counts all lines of
        // that level.
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace Kestrune::Platform
