// Attribution: the thin wrapper over the attribution service. Init starts it once with the app
// token (a second call, as the ads' start makes, starts nothing more); TrackEvent sends an event
// by its token once started (tokens sent before are dropped); the advertising identifier the
// service reports becomes the app-analytics user id.
//
// Tokens and the app token are build settings (framework/build_settings.h).
#pragma once

#include <string>
#include <string_view>

#include "framework/singleton.h"

namespace Kestrune {

class Attribution final : public Singleton<Attribution> {
public:
    std::string logLevel = "verbose";        // the service's log level, default verbose
    std::string environment = "production";  // default production

    static void Init();
    static bool Initialized();
    static void TrackEvent(std::string_view id);
    // An empty id changes nothing.
    static void SetUserId(std::string_view userId);

    int starts() const { return starts_; }

private:
    bool initialized_ = false;
    int starts_ = 0;
};

}  // namespace Kestrune
