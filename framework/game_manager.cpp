// Start-up order of the outside services; see game_manager.h.
#include "framework/game_manager.h"

#include <stdexcept>
#include <string>

#include "engine/time.h"
#include "platform/app_analytics.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

// Drives start-up as a small state machine: Init launches Begin and queues completions, Update
// polls the current stage once per frame, and RunQueue releases the waiting completions at the
// end. The analytics callback only sets flags, so the state itself moves in Init and Update. Flags
// and steps are class-wide, while the state and the queue belong to the instance. This helper ends
// both state switches by throwing on a value outside the enum.
[[noreturn]] void BadState(GameManager::State state, const char* where) {
    throw std::invalid_argument(std::string("GameManager.") + where + ": state " +
                                std::to_string(static_cast<int>(state)) +
                                " is not a GameManager.State (0..3): memory overwritten or a bad cast?");
}

}  // namespace

void GameManager::SetStartupSteps(StartupSteps steps) {
    _steps = std::move(steps);
}

void GameManager::Init(std::function<void()> onComplete) {
    GameManager* manager = Instance();
    if (manager == nullptr) return;  // quitting: the warning has been written
    switch (manager->_state) {
        case State::None:
            manager->Begin();
            break;
        case State::InitializingAnalytics:
        case State::InitializingConfig:
            break;
        case State::Initialized:
            // Runs inside the caller's own call, without passing through the queue.
            if (onComplete) onComplete();
            return;
        default:
            BadState(manager->_state, "Init");
    }
    // Reached after Begin as well as from the two running stages. A completion given to the very
    // first Init therefore waits for a later Update too.
    if (onComplete) manager->_queue.push_back(std::move(onComplete));
}

void GameManager::Begin() {
    // Set before any step runs, so a step that calls Init finds start-up under way and is queued
    // instead of beginning it again.
    _state = State::InitializingAnalytics;
    // Both flags are static and may hold the answer to an earlier check. They are cleared before
    // the new check is asked, so a prompt answer is not wiped.
    _analyticsReady.store(false);
    _analyticsCannotRun.store(false);
    Engine::Time::SetTargetFrameRate(60);
    if (_steps.initGameAnalytics) _steps.initGameAnalytics();
    if (_steps.initSocialPlatform) _steps.initSocialPlatform();
    // Taken after the two steps above, so the time they use does not count towards the timeout.
    analyticsAskedAt_ = Engine::Time::realtimeSinceStartup();

    Platform::AppAnalytics* analytics = Platform::Service<Platform::AppAnalytics>::TryGet();
    if (analytics == nullptr) {
        _analyticsCannotRun.store(true);  // no service installed: the same as one that cannot run
        return;
    }
    // May run on a worker thread: it touches only the atomics and the service itself.
    analytics->CheckAndFixDependenciesAsync([analytics](Platform::DependencyStatus status) {
        if (status == Platform::DependencyStatus::Available) {
            analytics->SetAnalyticsCollectionEnabled(true);
            // Stored last: once the frame step sees it true, the call that enables collection has
            // already returned.
            _analyticsReady.store(true);
        } else {
            _analyticsCannotRun.store(true);
        }
    });
}

void GameManager::Start() {
    if (_steps.openGameplay) _steps.openGameplay();
}

void GameManager::Update() {
    switch (_state) {
        case State::None:
        case State::Initialized:
            return;
        case State::InitializingAnalytics: {
            // Tested before the timeout, so an answer that is in by this frame counts even after
            // the limit. Asked at 2.0 s with no answer, the stage gives up on the first frame at
            // or past 7.0 s.
            if (_analyticsReady.load()) {
                FinishAnalyticsStage();
                return;
            }
            const bool cannotRun = _analyticsCannotRun.load();
            const double waited = Engine::Time::realtimeSinceStartup() - analyticsAskedAt_;
            if (cannotRun || waited >= kAnalyticsTimeout) {
                if (cannotRun) {
                    Platform::Log::Warning(
                        "GameManager: the app-analytics service cannot run; starting "
                        "without analytics");
                } else {
                    Platform::Log::Warning(
                        "GameManager: the app-analytics service did not answer within "
                        "{} s; starting without analytics",
                        kAnalyticsTimeout);
                }
                FinishAnalyticsStage();
            }
            return;
        }
        case State::InitializingConfig:
            if (!_steps.configInitialized || _steps.configInitialized()) {
                // Changed before the queue runs, so a completion that calls Init has its own
                // callback run at once.
                _state = State::Initialized;
                SetEnabled(false);
                RunQueue();
            }
            return;
        default:
            BadState(_state, "Update");
    }
}

void GameManager::FinishAnalyticsStage() {
    _state = State::InitializingConfig;
    if (_steps.initConfig) _steps.initConfig();
    if (_steps.initAttribution) _steps.initAttribution();
}

void GameManager::RunQueue() {
    // Removed before it runs, so a completion that calls Init again cannot run twice.
    while (!_queue.empty()) {
        std::function<void()> next = std::move(_queue.front());
        _queue.pop_front();
        if (next) next();
    }
}

}  // namespace Kestrune
