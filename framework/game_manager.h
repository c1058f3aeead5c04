// GameManager: brings the outside services up in a fixed order and holds the first level back
// until they are ready.
//
//   None -> InitializingAnalytics -> InitializingConfig -> Initialized   (never back)
//
// Init() starts the sequence once and queues completions; each frame the component moves on when
// its stage is done, and on reaching Initialized runs every queued completion in call order and
// stops its own per-frame step. The app-analytics dependency check may answer on another thread: it
// only sets atomic flags, which the frame step polls.
//
// If the app-analytics service reports that it cannot run, or has not answered within
// kAnalyticsTimeout seconds of real time, start-up goes on without it: AnalyticsReady stays false,
// one warning is logged, and the configuration stage follows, so the first level still starts.
//
// The services of later work plug in through StartupSteps (configuration, attribution, the
// game-analytics and social-platform start, opening the gameplay scene); a step left empty is
// skipped and an absent configuration counts as ready at once.
#pragma once

#include <atomic>
#include <deque>
#include <functional>

#include "framework/singleton.h"

namespace Kestrune {

class GameManager final : public Singleton<GameManager> {
public:
    enum class State : int32_t {
        None = 0,
        InitializingAnalytics = 1,
        InitializingConfig = 2,
        Initialized = 3
    };

    struct StartupSteps {
        std::function<void()> initGameAnalytics;   // at Init, no callback
        std::function<void()> initSocialPlatform;  // at Init, no callback
        std::function<void()> initConfig;          // when analytics is done (Config.Init)
        std::function<bool()> configInitialized;   // polled each frame (Config.Initialized)
        std::function<void()> initAttribution;     // right after initConfig (Attribution.Init)
        std::function<void()> openGameplay;        // when the component starts (SceneManager)
    };

    static constexpr double kAnalyticsTimeout = 5.0;  // seconds of real time

    // Starts start-up if it has not begun; onComplete (may be empty) runs once start-up has
    // finished, at once if it already has.
    static void Init(std::function<void()> onComplete = {});

    static bool AnalyticsReady() { return _analyticsReady.load(); }
    static void SetAnalyticsReady(bool ready) { _analyticsReady.store(ready); }

    // The steps of the services that are not part of this class (see above). Set before Init.
    static void SetStartupSteps(StartupSteps steps);

    State state() const { return _state; }
    size_t queued() const { return _queue.size(); }

    void Start() override;
    void Update() override;

    // For tests of the state switch: a value outside State is an invalid-argument error.
    void ForceStateForTest(State state) { _state = state; }

private:
    void Begin();
    void FinishAnalyticsStage();
    void RunQueue();

    State _state = State::None;
    std::deque<std::function<void()>> _queue;
    double analyticsAskedAt_ = 0.0;  // real seconds since start-up, when the check was asked
    // Class-wide, as the check may answer after this component is gone or from another thread.
    static inline std::atomic<bool> _analyticsReady{false};
    static inline std::atomic<bool> _analyticsCannotRun{false};
    static inline StartupSteps _steps;
};

}  // namespace Kestrune
