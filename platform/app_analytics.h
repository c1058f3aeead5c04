// The app-analytics service as start-up needs it: a dependency check that answers once, possibly on
// a worker thread, and the switch that turns collection on. Named events, the user id and the other
// analytics services come with the analytics work and extend this interface.
//
// MemoryAppAnalytics serves tests and the headless runner: a test scripts how the check ends
// (ready, cannot run, never answers) and may answer later, from any thread, with Answer().
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace Kestrune::Platform {

enum class DependencyStatus {
    Available,    // the service can run
    Unavailable,  // missing or broken dependencies that the check could not repair
};

class AppAnalytics {
public:
    static constexpr const char* kServiceName = "AppAnalytics";
    using CheckDone = std::function<void(DependencyStatus)>;
    virtual ~AppAnalytics() = default;

    // Checks and repairs the service's dependencies; `done` runs once, on any thread, possibly never
    // (a device that does not answer).
    virtual void CheckAndFixDependenciesAsync(CheckDone done) = 0;
    // Switches event collection on or off. Safe to call from the thread that runs `done`.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

class MemoryAppAnalytics final : public AppAnalytics {
public:
    enum class Script {
        Ready,         // answers Available during the call
        CannotRun,     // answers Unavailable during the call
        NeverAnswers,  // keeps the callback; a test may still Answer() later
    };

    explicit MemoryAppAnalytics(Script script = Script::Ready) : script_(script) {}

    void CheckAndFixDependenciesAsync(CheckDone done) override {
        checks_.fetch_add(1);
        switch (script_) {
            case Script::Ready:
                done(DependencyStatus::Available);
                return;
            case Script::CannotRun:
                done(DependencyStatus::Unavailable);
                return;
            case Script::NeverAnswers: {
                std::lock_guard<std::mutex> hold(lock_);
                pending_ = std::move(done);
                return;
            }
        }
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_.store(enabled); }

    // Answers a held check (from any thread); false when no check is waiting.
    bool Answer(DependencyStatus status) {
        CheckDone done;
        {
            std::lock_guard<std::mutex> hold(lock_);
            done = std::move(pending_);
            pending_ = nullptr;
        }
        if (!done) return false;
        done(status);
        return true;
    }

    int checks() const { return checks_.load(); }
    bool collecting() const { return collecting_.load(); }

private:
    Script script_;
    std::mutex lock_;
    CheckDone pending_;
    std::atomic<int> checks_{0};
    std::atomic<bool> collecting_{false};
};

}  // namespace Kestrune::Platform
