// The experiment assignment: drawn once per application version, stored, reported.
#include "framework/experiment_manager.h"

#include <algorithm>
#include <mutex>

#include "framework/level_manager.h"
#include "framework/scene_manager.h"
#include "framework/singleton.h"
#include "platform/analytics_events.h"
#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/services.h"

#ifndef KESTRUNE_VERSION
// Picks one variant index per storage key, keeps it in the preference store and serves the active
// variant from a lazily built instance. Instance() builds a new object when the run number
// changes; its constructor reads or draws the index and logs the event, so the first query of a
// run has those side effects. ChangeTest overrides the choice in memory only.
#define KESTRUNE_VERSION "0.0.0"
#endif

namespace Kestrune {

std::string ExperimentName(ExperimentType experiment) {
    switch (experiment) {
        case ExperimentType::Origin:
            return "Origin";
        case ExperimentType::NewFeature:
            return "NewFeature";
    }
    return "ExperimentType(" + std::to_string(static_cast<int32_t>(experiment)) + ")";
}

const std::vector<ExperimentType>& ExperimentManager::Experiments() {
    static const std::vector<ExperimentType> experiments{ExperimentType::Origin, ExperimentType::NewFeature};
    return experiments;
}

std::string ExperimentManager::StorageKey() {
    const Platform::AppInfo* app = Platform::Service<Platform::AppInfo>::TryGet();
    return kKeyPrefix + (app != nullptr ? app->version() : std::string(KESTRUNE_VERSION));
}

ExperimentManager::ExperimentManager() {
    const std::string key = StorageKey();
    const int count = static_cast<int>(Experiments().size());
    Platform::Preferences& store = Platform::Service<Platform::Preferences>::Get();
    // -1 stands for a missing entry, so a first start goes on to the draw. A stored 2 is redrawn
    // too while only 0 and 1 are valid.
    int index = store.GetInt(key, -1);
    if (index < 0 || index >= count) {
        // The operating system's source when the device has one: the game's Random is seeded the
        // same on every installation (--seed), which would put every player in the same variant.
        Platform::SystemRandom* device = Platform::Service<Platform::SystemRandom>::TryGet();
        index = device != nullptr ? device->Range(0, count - 1)
                                  : Platform::Service<Platform::Random>::Get().Range(0, count - 1);
        store.SetInt(key, index);
        store.Save();
    }
    _activeExperiment = Experiments()[static_cast<size_t>(index)];
    if (Platform::AnalyticsEvents* analytics = Platform::Service<Platform::AnalyticsEvents>::TryGet()) {
        // Placed after the draw branch, so building an instance logs the event for a stored index
        // as well as for a fresh one.
        analytics->LogEvent(key + "_" + ExperimentName(_activeExperiment));
    }
}

ExperimentManager* ExperimentManager::Instance() {
    static std::mutex lock;
    // Held while the constructor runs. std::mutex is not recursive, so the constructor must not
    // call Instance() or ActiveExperiment().
    std::lock_guard<std::mutex> hold(lock);
    const uint64_t run = SingletonRun::Current();
    if (_instance == nullptr || run != run_) {
        // A new run (world) makes its own instance, as a restart of the app would.
        _instance.reset(new ExperimentManager());
        // Set only after construction has succeeded: if the constructor throws, the run still
        // differs and the next call tries again.
        run_ = run;
    }
    return _instance.get();
}

ExperimentType ExperimentManager::ActiveExperiment() {
    return Instance()->_activeExperiment;
}

void ExperimentManager::ChangeTest(ExperimentType experiment) {
    const auto& on = Experiments();
    if (std::find(on.begin(), on.end(), experiment) == on.end()) {
        Platform::Log::Error(
            "[ExperimentManager] ChangeTest: {} is not one of the variants on offer; the "
            "active variant stays {}",
            ExperimentName(experiment), ExperimentName(ActiveExperiment()));
        return;
    }
    Instance()->_activeExperiment = experiment;
    // Throws LevelTableError on a bad table, so the scene reload below is reached only once the
    // table has been read.
    LevelManager::LoadLevels();
    SceneManager::ReloadScene(SceneID::Gameplay);
}

}  // namespace Kestrune
