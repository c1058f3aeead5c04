// Starting the attribution service and sending its tokens.
#include "monetisation/attribution.h"

#include <exception>

#include "framework/build_settings.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/telemetry.h"

namespace Kestrune {

// Starts the attribution service, forwards event tokens to it and passes the advertising
// identifier on as the app-analytics user id. Init must succeed before TrackEvent sends anything,
// and the initialized_ flag on the singleton links the two. The identifier arrives through a
// callback that leads to SetUserId, which talks to app analytics rather than to attribution.
void Attribution::Init() {
    Attribution* self = Instance();
    if (self == nullptr || self->initialized_) return;  // started once: the service counts installs
    Platform::AttributionService* service = Platform::Service<Platform::AttributionService>::TryGet();
    if (service == nullptr) return;
    Platform::AttributionConfig config;
    config.appToken = std::string(BuildSettings::AttributionAppToken());
    config.environment = self->environment;
    config.allowSuppressLogLevel = true;
    config.logLevel = self->logLevel;
    config.sendInBackground = false;
    config.eventBuffering = false;
    config.launchDeferredDeepLink = true;
    config.attributionChanged = [] {};
    try {
        service->Start(config);
    } catch (const std::exception& error) {
        Platform::Log::Error("[Attribution] the service did not start: {}", error.what());
        return;
    }
    // Set only after Start has returned, so a start that threw can be tried again by a later Init.
    self->initialized_ = true;
    ++self->starts_;
    service->GetAdvertisingId([](std::string id) { SetUserId(id); });
}

bool Attribution::Initialized() {
    Attribution* self = Instance();
    return self != nullptr && self->initialized_;
}

void Attribution::TrackEvent(std::string_view id) {
    // Also false when the singleton is gone, so late events are dropped quietly.
    if (!Initialized()) return;
    if (auto* service = Platform::Service<Platform::AttributionService>::TryGet()) service->TrackEvent(id);
}

void Attribution::SetUserId(std::string_view userId) {
    // Keeps an empty identifier from replacing a user id set earlier.
    if (userId.empty()) return;
    Platform::AppAnalyticsLog* analytics = Platform::Service<Platform::AppAnalyticsLog>::TryGet();
    if (analytics == nullptr) return;
    try {
        analytics->SetUserId(userId);
    } catch (const std::exception& error) {
        Platform::Log::Error("[AppAnalytics] analytics exception: {}", error.what());
    }
}

}  // namespace Kestrune
