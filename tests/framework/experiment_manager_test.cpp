// ExperimentManager: the assignment stored under "AB_" + version, drawn when none (or a bad one)
// is stored, reported as one analytics event per run, kept across restarts of the same version,
// drawn anew for a new version, and switched for the rest of the run by ChangeTest.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "framework/experiment_manager.h"
#include "framework/scene_manager.h"
#include "platform/analytics_events.h"
#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/services.h"

namespace Kestrune {
namespace {

using Event = Platform::MemoryAnalyticsEvents::Event;

// The device: its preference store and analytics survive restarts (new worlds).
struct Device {
    // The store and the analytics are members here, not part of a world, so a test can end one
    // world and start another to play a restart on the same device.
    Platform::MemoryPreferences store;
    Platform::MemoryAnalyticsEvents analytics;
    Platform::Random random{7};
    // The version is part of the storage key, so every run on this device uses "AB_1.4" unless a
    // test installs another version.
    Platform::FixedAppInfo app{"1.4"};
    Platform::ScopedService<Platform::Preferences> s1{store};
    Platform::ScopedService<Platform::AnalyticsEvents> s2{analytics};
    Platform::ScopedService<Platform::Random> s3{random};
    Platform::ScopedService<Platform::AppInfo> s4{app};
};

TEST(ExperimentManager, TheVariantsAndTheirNames) {
    EXPECT_EQ(ExperimentManager::Experiments(),
              (std::vector<ExperimentType>{ExperimentType::Origin, ExperimentType::NewFeature}));
    EXPECT_EQ(ExperimentName(ExperimentType::Origin), "Origin");
    EXPECT_EQ(ExperimentName(ExperimentType::NewFeature), "NewFeature");
    // A value with no name is shown by its number instead of failing, which lets the error for an
    // unknown variant say what was asked for.
    EXPECT_EQ(ExperimentName(static_cast<ExperimentType>(5)), "ExperimentType(5)");
}

TEST(ExperimentManager, AssignsFromTheStoredIndexOrAFreshDraw) {
    // One row is one first run: what was stored, what a draw would give, and what must be active
    // and stored afterwards.
    struct Case {
        const char* name;
        std::optional<int> stored;
        double draw;  // scripted draw, used only when the stored index is missing or bad
        ExperimentType active;
        int storedAfter;
        size_t drawsTaken;
    };
    // With two variants the valid indexes are 0 and 1. A stored 2 is ignored, the draw of 0 picks
    // Origin, and 0 replaces the 2. In the rows with a valid index the scripted draw is the other
    // variant, so an unwanted draw would change the result.
    const Case cases[] = {
        {"none stored, draws 0", std::nullopt, 0, ExperimentType::Origin, 0, 1},
        {"none stored, draws 1", std::nullopt, 1, ExperimentType::NewFeature, 1, 1},
        {"stored 1", 1, 0, ExperimentType::NewFeature, 1, 0},
        {"stored 0", 0, 1, ExperimentType::Origin, 0, 0},
        {"stored 2 is out of range", 2, 0, ExperimentType::Origin, 0, 1},
        {"stored -1 is out of range", -1, 1, ExperimentType::NewFeature, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Device device;
        // The store and the script are prepared before the world is created, so the run finds them
        // in place from its start.
        if (k.stored) device.store.SetInt("AB_1.4", *k.stored);
        device.random.Script({k.draw});
        Engine::World world;
        EXPECT_EQ(ExperimentManager::ActiveExperiment(), k.active);
        // The whole map is compared, so writing a second key would fail as well as writing a wrong
        // index.
        EXPECT_EQ(device.store.values(), (std::map<std::string, int>{{"AB_1.4", k.storedAfter}}));
        // One draw was scripted, so one left means none was taken (1 - 1 = 0) and none left means
        // that it was used.
        EXPECT_EQ(1u - device.random.scriptedLeft(), k.drawsTaken);
        EXPECT_EQ(device.analytics.events(),
                  (std::vector<Event>{{"AB_1.4_" + ExperimentName(k.active), {}}}));
    }
}

TEST(ExperimentManager, ARestartKeepsTheAssignmentAndReportsItAgainANewVersionDrawsAgain) {
    Device device;
    device.random.Script({1});
    {
        Engine::World run;
        EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::NewFeature);
        EXPECT_EQ(ExperimentManager::Instance(), ExperimentManager::Instance()) << "one instance per run";
        // Asks once more in the same run. The event list at the end still has one entry for this
        // run, so asking again reports nothing.
        ExperimentManager::ActiveExperiment();
    }
    {
        // A new world on the same device stands for a restart. No draw is scripted for it; the
        // stored index 1 decides.
        Engine::World restart;
        EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::NewFeature);
    }
    Platform::FixedAppInfo next("1.5");
    Platform::ScopedService<Platform::AppInfo> upgraded(next);
    // The draw is 0 while the old version holds 1, so Origin below can only come from a fresh draw
    // and not from the earlier assignment.
    device.random.Script({0});
    {
        Engine::World afterUpdate;
        EXPECT_EQ(ExperimentManager::StorageKey(), "AB_1.5");
        EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::Origin);
    }
    // The old version's entry stays beside the new one.
    EXPECT_EQ(device.store.values(), (std::map<std::string, int>{{"AB_1.4", 1}, {"AB_1.5", 0}}));
    EXPECT_EQ(
        device.analytics.events(),
        (std::vector<Event>{{"AB_1.4_NewFeature", {}}, {"AB_1.4_NewFeature", {}}, {"AB_1.5_Origin", {}}}));
}

TEST(ExperimentManager, ChangeTestSwitchesTheRunReloadsGameplayAndKeepsTheStoredIndex) {
    Device device;
    // A stored index makes the first run start in Origin without a draw, so the later switch to
    // NewFeature is a real change.
    device.store.SetInt("AB_1.4", 0);
    {
        Engine::World world;
        EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::Origin);
        ExperimentManager::ChangeTest(ExperimentType::NewFeature);
        EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::NewFeature);
        // No frame runs in this test, so the request stays in the queue where it can be counted.
        EXPECT_EQ(SceneManager::Instance()->queuedRequests(), 1u) << "the gameplay reload is asked for";

        Platform::LogCapture log;
        // An unknown variant is logged as an error and changes nothing: the active variant stays
        // NewFeature and the queue still holds one request.
        ExperimentManager::ChangeTest(static_cast<ExperimentType>(9));
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, "ExperimentType(9)"), 1);
        EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::NewFeature);
        EXPECT_EQ(SceneManager::Instance()->queuedRequests(), 1u);
    }
    // The fallback of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(device.store.GetInt("AB_1.4", -1), 0);
    // The switch lasted only for the earlier world. This one reads the stored 0 and is back in
    // Origin.
    Engine::World restart;
    EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::Origin);
    EXPECT_EQ(device.analytics.events().size(), 2u) << "ChangeTest reports nothing; each run reports once";
}

}  // namespace
}  // namespace Kestrune
