// The outside services of ads and analytics, in memory and installed for a fixture's lifetime:
// the ad mediation, the three telemetry services, the toast and the network, over MemoryServices.
// The fixtures of the monetisation and screen tests are made of it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ad_mediation.h"
#include "platform/network.h"
#include "platform/services.h"
#include "platform/telemetry.h"
#include "platform/toast.h"
#include "support/memory_services.h"

namespace Kestrune::Testing {

struct AdServices {
    // Names of the app-analytics events sent so far, in order.
    std::vector<std::string> AppEventNames() const {
        std::vector<std::string> names;
        for (const auto& e : appLog.events())
            names.push_back(e.name);
        return names;
    }
    int AppEvents(const std::string& name) const {
        const auto& events = appLog.events();
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }

    MemoryServices services;
    Platform::MemoryAdMediation mediation;
    Platform::MemoryAppAnalyticsLog appLog;
    Platform::MemoryGameAnalytics gameAnalytics;
    Platform::MemoryAttributionService attribution;
    Platform::MemoryToast toast;
    Platform::FixedNetwork network;
    Platform::ScopedService<Platform::AdMediation> installMediation{mediation};
    Platform::ScopedService<Platform::AppAnalyticsLog> installAppLog{appLog};
    Platform::ScopedService<Platform::GameAnalytics> installGame{gameAnalytics};
    Platform::ScopedService<Platform::AttributionService> installAttribution{attribution};
    Platform::ScopedService<Platform::Toast> installToast{toast};
    Platform::ScopedService<Platform::Network> installNetwork{network};
};

}  // namespace Kestrune::Testing
