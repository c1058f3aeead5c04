// The platform services a game test needs, in memory and installed for the fixture's lifetime:
// files, preferences, a hand-set clock, a silent audio output that records plays, analytics events.
#pragma once

#include "platform/analytics_events.h"
#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/services.h"
#include "platform/storage.h"

namespace Kestrune::Testing {

struct MemoryServices {
    Platform::MemoryStorage storage;
    Platform::MemoryPreferences preferences;
    Platform::ManualClock clock;
    Platform::MemoryAudioOutput audio;
    Platform::MemoryAnalyticsEvents analytics;
    Platform::ScopedService<Platform::Storage> installStorage{storage};
    Platform::ScopedService<Platform::Preferences> installPreferences{preferences};
    Platform::ScopedService<Platform::Clock> installClock{clock};
    Platform::ScopedService<Platform::AudioOutput> installAudio{audio};
    Platform::ScopedService<Platform::AnalyticsEvents> installAnalytics{analytics};

    int Plays(std::string_view clip) const {
        int n = 0;
        for (const auto& play : audio.plays())
            n += play.clip == clip;
        return n;
    }
    int Events(std::string_view name) const {
        int n = 0;
        for (const auto& event : analytics.events())
            n += event.name == name;
        return n;
    }
};

}  // namespace Kestrune::Testing
