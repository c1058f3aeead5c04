// Analytics: the one place that knows the game's event names and which outside service hears
// what. App-analytics events logged before the service is ready (GameManager::AnalyticsReady) wait
// in a queue, which the first frame after readiness sends in order; later events go at once.
//
//   LogAppEvent    app analytics only, with 0, 1 or 2 name/value parameters
//   LogEvent       LogAppEvent, then a game-analytics design event of the same name
//   ad reports     game-analytics ad event, app event "ad_rw_*" with "place", attribution token
//   level reports  game-analytics progression event, app event "level_N_*", LevelStart token
//
// A send that throws is logged ("[AppAnalytics] analytics exception: ...") and not retried. The
// queue holds at most kMaxQueued events: past that the oldest is dropped, with one warning a run,
// so a service that never becomes ready cannot grow memory for the rest of the run.
//
// Services: AppAnalyticsLog, GameAnalytics (each skipped when not installed); Attribution.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "framework/singleton.h"
#include "platform/analytics_events.h"
#include "platform/telemetry.h"

namespace Kestrune {

class Analytics final : public Singleton<Analytics> {
public:
    struct AppEvent {
        std::string Name;
        Platform::EventParameters Parameters;
    };

    static constexpr size_t kMaxQueued = 1000;
    static constexpr const char* kRewardedVideoFailed = "ad_rw_failed";
    static constexpr const char* kRewardedVideoShown = "ad_rw_shown";
    static constexpr const char* kRewardedVideoClicked = "ad_rw_clicked";
    static constexpr const char* kRewardedVideoWatched = "ad_rw_watched";

    static void LogAppEvent(std::string_view eventName);
    static void LogAppEvent(std::string_view eventName, std::string_view paramName,
                            std::string_view paramValue);
    static void LogAppEvent(std::string_view eventName, std::string_view param1Name,
                            std::string_view param1Value, std::string_view param2Name,
                            std::string_view param2Value);
    static void LogEvent(std::string_view eventName);
    static void LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
    static void LogEvent(std::string_view eventName, std::string_view param1Name,
                         std::string_view param1Value, std::string_view param2Name,
                         std::string_view param2Value);

    static void LogRewardedVideoFailedEvent(std::string_view place);
    static void LogRewardedVideoShownEvent(std::string_view place);
    static void LogRewardVideoClickedEvent(std::string_view place);
    static void LogRewardVideoWatchedEvent(std::string_view place);

    // Use Profile.Level as it is when called.
    static void LogLevelStartEvent();
    static void LogLevelCompleteEvent();
    static void LogLevelFailEvent();

    size_t queued() const { return AppEvents.size(); }

    // Sends the queue once the service is ready.
    void Update() override;

private:
    static void Log(AppEvent event);
    static void LogDesign(std::string_view eventName);
    static void LogAd(Platform::AdAction action, const char* appEvent, std::string_view place,
                      std::string_view attributionToken);
    static void LogLevel(Platform::ProgressionStatus status, const char* what);
    void Queue(AppEvent event);
    void Drain();
    static void Send(const AppEvent& event);

    std::deque<AppEvent> AppEvents;
    bool warnedFull_ = false;
};

// The game's AnalyticsEvents service (what the framework's ExperimentManager logs through):
// Analytics::LogEvent, so those events wait in the same queue.
class AnalyticsEventsToAnalytics final : public Platform::AnalyticsEvents {
public:
    void LogEvent(std::string_view name, const Parameters& parameters = {}) override;
};

}  // namespace Kestrune
