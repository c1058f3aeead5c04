// Making and installing the desktop services; see desktop_services.h.
#include "player/desktop_services.h"

#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Player {

DesktopServices::DesktopServices(const PlayerOptions& options)
    : random(options.seed),
      network(!options.offline),
      ads(
          [] {
              const Engine::World* world = Engine::World::Current();
              return world != nullptr ? world->time().realtimeSinceStartup : 0.0;
          },
          {.failLoads = options.adsFailLoads, .failDisplays = options.adsFailDisplay}) {
    OpenDataFolder(options);
    InstallAll();
}

void DesktopServices::OpenDataFolder(const PlayerOptions& options) {
    std::optional<std::filesystem::path> folder = options.dataDir.empty()
                                                      ? Platform::DesktopStorage::DefaultFolder()
                                                      : std::filesystem::path(options.dataDir);
    if (folder) desktopStorage.emplace(*folder);
    storage = &memoryStorage;
    if (desktopStorage && desktopStorage->ok()) {
        storage = &*desktopStorage;
        dataFolder = desktopStorage->folder();
    } else {
        Platform::Log::Warning(
            "player: no usable data folder, so nothing will be saved this run; pass --data-dir DIR");
    }
    preferences.emplace(*storage);
    // Headless and screenshot runs repeat exactly: the dependency check answers inside the call,
    // not from a worker thread after a moment of wall-clock time. The browser build has no
    // threads, so there it answers inside the call too.
#ifdef __EMSCRIPTEN__
    const bool answerAtOnce = true;
#else
    const bool answerAtOnce = options.headless || !options.screenshot.empty();
#endif
    appAnalytics.emplace(dataFolder, answerAtOnce ? 0.0 : Platform::DesktopAppAnalytics::kCheckSeconds);
    gameAnalytics.emplace(dataFolder);
    attribution.emplace(dataFolder, *storage);
}

void DesktopServices::InstallAll() {
    installRandom.emplace(random);
    installDeviceRandom.emplace(deviceRandom);
    installStorage.emplace(*storage);
    installPreferences.emplace(*preferences);
    installToast.emplace(toast);
    installVibration.emplace(vibration);
    installClock.emplace(clock);
    installNetwork.emplace(network);
    installAppAnalytics.emplace(*appAnalytics);
    installAppAnalyticsLog.emplace(*appAnalytics);
    installGameAnalytics.emplace(*gameAnalytics);
    installAttribution.emplace(*attribution);
    installSocial.emplace(social);
    installAds.emplace(ads);
    startup.emplace();
}

}  // namespace Kestrune::Player
