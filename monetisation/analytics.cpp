// Event names, the queue until the app-analytics service is ready, and the three services' sends.
#include "monetisation/analytics.h"

#include <fmt/format.h>

#include <exception>

#include "framework/build_settings.h"
#include "framework/game_manager.h"
#include "framework/profile.h"
#include "monetisation/attribution.h"
#include "platform/log.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

// Turns game events into calls on the app-analytics, game-analytics and attribution services. App
// events pass through Log, which either queues them on the singleton or drains the queue and
// sends; Update drains it too, once readiness has come. Design, ad and progression events skip the
// queue and go straight to game analytics if it is installed. Ad and level reports combine these
// routes, and some add an attribution token. AnalyticsEventsToAnalytics feeds events from outside
// into the same LogEvent path.
Platform::EventParameters Pairs(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    Platform::EventParameters out;
    for (const auto& [name, value] : pairs)
        out.emplace_back(std::string(name), std::string(value));
    return out;
}

}  // namespace

// The last step for queued and immediate events alike. Without the service the event is dropped,
// and a std::exception stops here, so it reaches neither the game code that logged the event nor
// the loop in Drain.
void Analytics::Send(const AppEvent& event) {
    Platform::AppAnalyticsLog* service = Platform::Service<Platform::AppAnalyticsLog>::TryGet();
    if (service == nullptr) return;
    try {
        service->LogEvent(event.Name, event.Parameters);
    } catch (const std::exception& error) {
        Platform::Log::Error("[AppAnalytics] analytics exception: {}", error.what());
    }
}

// Takes the event by value because it may have to outlive the caller's strings while it waits in
// the queue.
void Analytics::Log(AppEvent event) {
    Analytics* self = Instance();
    if (self == nullptr) return;  // quitting: the singleton warning has been written
    if (!GameManager::AnalyticsReady()) {
        self->Queue(std::move(event));
        return;
    }
    self->Drain();  // what waited goes first, should readiness have come since the last frame
    Send(event);
}

void Analytics::Queue(AppEvent event) {
    // Tested before the push, so the size never passes the limit: with 1000 waiting, the oldest
    // leaves, the new one joins and 1000 remain.
    if (AppEvents.size() >= kMaxQueued) {
        if (!warnedFull_) {
            warnedFull_ = true;
            Platform::Log::Warning(
                "[Analytics] {} events wait for the app-analytics service, which is not ready; the oldest "
                "are dropped from now on",
                kMaxQueued);
        }
        AppEvents.pop_front();
    }
    AppEvents.push_back(std::move(event));
}

void Analytics::Drain() {
    // Empties the whole queue in one call, oldest first, so events keep the order in which they
    // were logged.
    while (!AppEvents.empty()) {
        AppEvent next = std::move(AppEvents.front());
        AppEvents.pop_front();  // removed first: a send that throws is not retried
        Send(next);
    }
}

void Analytics::Update() {
    // Needed even though Log drains too: without it, waiting events would stay until another event
    // was logged.
    if (GameManager::AnalyticsReady()) Drain();
}

void Analytics::LogAppEvent(std::string_view eventName) {
    Log({std::string(eventName), {}});
}

void Analytics::LogAppEvent(std::string_view eventName, std::string_view paramName,
                            std::string_view paramValue) {
    // Pairs copies the views into strings, so the caller's text need not live beyond this call.
    Log({std::string(eventName), Pairs({{paramName, paramValue}})});
}

void Analytics::LogAppEvent(std::string_view eventName, std::string_view param1Name,
                            std::string_view param1Value, std::string_view param2Name,
                            std::string_view param2Value) {
    Log({std::string(eventName), Pairs({{param1Name, param1Value}, {param2Name, param2Value}})});
}

// Has no queue behind it: without the service the event is lost, whatever the state of app
// analytics.
void Analytics::LogDesign(std::string_view eventName) {
    if (auto* game = Platform::Service<Platform::GameAnalytics>::TryGet()) game->AddDesignEvent(eventName);
}

void Analytics::LogEvent(std::string_view eventName) {
    LogAppEvent(eventName);
    LogDesign(eventName);
}

void Analytics::LogEvent(std::string_view eventName, std::string_view paramName,
                         std::string_view paramValue) {
    LogAppEvent(eventName, paramName, paramValue);
    // The design event carries the name alone; the parameters go to app analytics only.
    LogDesign(eventName);
}

void Analytics::LogEvent(std::string_view eventName, std::string_view param1Name,
                         std::string_view param1Value, std::string_view param2Name,
                         std::string_view param2Value) {
    LogAppEvent(eventName, param1Name, param1Value, param2Name, param2Value);
    LogDesign(eventName);
}

// Shared by the four ad reports. The app event may wait in the queue, while the ad event and the
// token are sent or dropped at once.
void Analytics::LogAd(Platform::AdAction action, const char* appEvent, std::string_view place,
                      std::string_view attributionToken) {
    if (auto* game = Platform::Service<Platform::GameAnalytics>::TryGet())
        game->AddAdEvent(action, Platform::AdType::RewardedVideo, BuildSettings::SdkName(), place);
    LogAppEvent(appEvent, "place", place);
    // An empty token means no attribution event, which is how the failed report leaves it out.
    if (!attributionToken.empty()) Attribution::TrackEvent(attributionToken);
}

void Analytics::LogRewardedVideoFailedEvent(std::string_view place) {
    LogAd(Platform::AdAction::FailedShow, kRewardedVideoFailed, place, {});
}

void Analytics::LogRewardedVideoShownEvent(std::string_view place) {
    LogAd(Platform::AdAction::Show, kRewardedVideoShown, place, BuildSettings::AttributionRwShownToken());
}

void Analytics::LogRewardVideoClickedEvent(std::string_view place) {
    LogAd(Platform::AdAction::Clicked, kRewardedVideoClicked, place,
          BuildSettings::AttributionRwClickedToken());
}

void Analytics::LogRewardVideoWatchedEvent(std::string_view place) {
    LogAd(Platform::AdAction::RewardReceived, kRewardedVideoWatched, place,
          BuildSettings::AttributionRwWatchedToken());
}

// The level is read once, so both services report the same number. At level 7 with "start",
// progression gets "7" and the app event is named "level_7_start".
void Analytics::LogLevel(Platform::ProgressionStatus status, const char* what) {
    const int level = Profile::Level();
    if (auto* game = Platform::Service<Platform::GameAnalytics>::TryGet())
        game->AddProgressionEvent(status, std::to_string(level));
    LogAppEvent(fmt::format("level_{}_{}", level, what));
}

void Analytics::LogLevelStartEvent() {
    LogLevel(Platform::ProgressionStatus::Start, "start");
    // Of the three level reports, only the start also goes to attribution.
    Attribution::TrackEvent(BuildSettings::AttributionLevelStartToken());
}

void Analytics::LogLevelCompleteEvent() {
    LogLevel(Platform::ProgressionStatus::Complete, "complete");
}

void Analytics::LogLevelFailEvent() {
    LogLevel(Platform::ProgressionStatus::Fail, "fail");
}

void AnalyticsEventsToAnalytics::LogEvent(std::string_view name, const Parameters& parameters) {
    // Copies the parameters into a list that can be indexed, so the switch can pick the matching
    // overload.
    Analytics::AppEvent event{std::string(name), {}};
    for (const auto& [key, value] : parameters)
        event.Parameters.emplace_back(key, value);
    // The same two sends as Analytics::LogEvent, with whatever parameters were given.
    switch (event.Parameters.size()) {
        case 0:
            Analytics::LogEvent(name);
            return;
        case 1:
            Analytics::LogEvent(name, event.Parameters[0].first, event.Parameters[0].second);
            return;
        default:
            Analytics::LogEvent(name, event.Parameters[0].first, event.Parameters[0].second,
                                event.Parameters[1].first, event.Parameters[1].second);
            return;
    }
}

}  // namespace Kestrune
