// After every test: the class-wide state a test may change (installed platform services, the
// installed tuning record, the current world, the level's published controllers, switches and
// folders kept per process) is as the test found it. The test program runs every test in one process (ctest
// runs each in its own), so a test that leaves any of it behind makes later tests depend on the order they
// run in; the leaking test fails here, naming what it left, instead of a later one failing for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/bullet.h"
#include "battle/camera_controller.h"
#include "battle/enemy_index.h"
#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/ui_controller.h"
#include "cards/magic_circle.h"
#include "engine/world.h"
#include "framework/config.h"
#include "framework/text_resources.h"
#include "platform/ad_startup.h"
#include "platform/analytics_events.h"
#include "platform/app_analytics.h"
#include "platform/app_info.h"
#include "platform/app_launcher.h"
#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/storage.h"
#include "platform/toast.h"
#include "platform/vibration.h"

namespace Kestrune::Testing {
namespace {

struct Entry {
    std::string what;   // what the state is
    std::string value;  // its value, as text
    std::string fix;    // how a test restores it
};

// A level's controllers publish themselves while they live; one left published after its world
// has gone would be read by the next test's objects before (or instead of) their own.
template <class T>
Entry InstanceEntry(const char* name) {
    return {std::string(name) + "::Instance", T::Instance() ? "set" : "none",
            "destroy its object (or its world) before the test ends"};
}

template <class T>
Entry ServiceEntry() {
    return {std::string("installed platform service ") + T::kServiceName,
            Platform::Service<T>::TryGet() ? "installed" : "none",
            "install it with Platform::ScopedService, which puts back the previous one"};
}

std::vector<Entry> Snapshot() {
    const auto yes = [](bool b) { return std::string(b ? "true" : "false"); };
    return {
        ServiceEntry<Platform::Storage>(),
        ServiceEntry<Platform::Random>(),
        ServiceEntry<Platform::AppLauncher>(),
        ServiceEntry<Platform::Clock>(),
        ServiceEntry<Platform::AppAnalytics>(),
        ServiceEntry<Platform::Preferences>(),
        ServiceEntry<Platform::AudioOutput>(),
        ServiceEntry<Platform::AppInfo>(),
        ServiceEntry<Platform::Toast>(),
        ServiceEntry<Platform::Vibration>(),
        ServiceEntry<Platform::AdStartup>(),
        ServiceEntry<Platform::AnalyticsEvents>(),
        {"installed tuning record (DataConfigHolder)", DataConfigHolder::Installed() ? "installed" : "none",
         "install it with ScopedDataConfig"},
        {"current world (Engine::World::Current)", Engine::World::Current() ? "a world" : "none",
         "make the world a member or local of the test, so it ends with it"},
        {"Config::CheatEnabled", yes(Config::CheatEnabled()), "set it back before the test ends"},
        {"EnemyIndex::literalWalk", yes(EnemyIndex::literalWalk()), "set it back before the test ends"},
        {"TextResources::folder", TextResources::folder(),
         "set it back (SetFolder({})) before the test ends"},
        InstanceEntry<GameController>("GameController"),
        InstanceEntry<Gameplay>("Gameplay"),
        InstanceEntry<Level>("Level"),
        InstanceEntry<UiController>("UiController"),
        InstanceEntry<PlayerController>("PlayerController"),
        InstanceEntry<CameraController>("CameraController"),
        InstanceEntry<BulletPool>("BulletPool"),
        InstanceEntry<MagicCircle>("MagicCircle"),
    };
}

class GlobalStateCheck final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { before_ = Snapshot(); }
    void OnTestEnd(const testing::TestInfo&) override {
        const std::vector<Entry> after = Snapshot();
        for (size_t i = 0; i < after.size() && i < before_.size(); ++i) {
            EXPECT_EQ(after[i].value, before_[i].value)
                << "the test left the " << after[i].what << " changed, so later tests in this process "
                << "would depend on it: " << after[i].fix;
        }
    }
    std::vector<Entry> before_;
};

// Registered before main (GoogleTest's own main keeps the listeners appended here).
const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new GlobalStateCheck);
    return true;
}();

}  // namespace
}  // namespace Kestrune::Testing
