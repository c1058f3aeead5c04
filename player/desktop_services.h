// Every platform service of the desktop player, made and installed for the lifetime of one
// DesktopServices (main() keeps it for the run): random (the game's seed), the OS random source,
// the data folder, preferences, toasts, vibration, the clock, the network, the three telemetry
// services and the social platform, and the ad mediation stand-in, with the game's start-up
// wiring (Startup) on top.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "monetisation/startup.h"
#include "platform/clock.h"
#include "platform/desktop_ad_mediation.h"
#include "platform/desktop_preferences.h"
#include "platform/desktop_storage.h"
#include "platform/desktop_telemetry.h"
#include "platform/desktop_toast.h"
#include "platform/desktop_vibration.h"
#include "platform/network.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/storage.h"
#include "player/player_options.h"

namespace Kestrune::Player {

template <class T>
using Installed = Platform::ScopedService<T>;

struct DesktopServices {
    // Made before the world and ended after it (its objects use the services to the end). The ad
    // stand-in's clock is the current world's real time, so headless runs repeat.
    explicit DesktopServices(const PlayerOptions& options);

    Platform::Random random;
    Platform::DeviceRandom deviceRandom;
    std::optional<Platform::DesktopStorage> desktopStorage;
    Platform::MemoryStorage memoryStorage;
    Platform::Storage* storage = nullptr;
    std::filesystem::path dataFolder;  // empty: nothing is kept this run
    std::optional<Platform::DesktopPreferences> preferences;
    Platform::DesktopToast toast;
    Platform::DesktopVibration vibration;
    Platform::SystemClock clock;
    Platform::FixedNetwork network;
    std::optional<Platform::DesktopAppAnalytics> appAnalytics;
    std::optional<Platform::DesktopGameAnalytics> gameAnalytics;
    std::optional<Platform::DesktopAttribution> attribution;
    Platform::DesktopSocialPlatform social;
    Platform::DesktopAdMediation ads;

    std::optional<Installed<Platform::Random>> installRandom;
    std::optional<Installed<Platform::SystemRandom>> installDeviceRandom;
    std::optional<Installed<Platform::Storage>> installStorage;
    std::optional<Installed<Platform::Preferences>> installPreferences;
    std::optional<Installed<Platform::Toast>> installToast;
    std::optional<Installed<Platform::Vibration>> installVibration;
    std::optional<Installed<Platform::Clock>> installClock;
    std::optional<Installed<Platform::Network>> installNetwork;
    std::optional<Installed<Platform::AppAnalytics>> installAppAnalytics;
    std::optional<Installed<Platform::AppAnalyticsLog>> installAppAnalyticsLog;
    std::optional<Installed<Platform::GameAnalytics>> installGameAnalytics;
    std::optional<Installed<Platform::AttributionService>> installAttribution;
    std::optional<Installed<Platform::SocialPlatform>> installSocial;
    std::optional<Installed<Platform::AdMediation>> installAds;
    std::optional<Startup> startup;

private:
    void OpenDataFolder(const PlayerOptions& options);
    void InstallAll();
};

}  // namespace Kestrune::Player
