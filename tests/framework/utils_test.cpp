// Utils: the four vibration levels on old and new devices and with the switch off, the colour and
// distance helpers, the first-touch helpers, IsAppInstalled through the platform, curves and layers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/preference.h"
#include "framework/utils.h"
#include "platform/app_launcher.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/vibration.h"
#include "tests/support/temp_folder.h"

namespace Kestrune {
namespace {

using Request = Platform::MemoryVibration::Request;
using Level = Utils::VibrationLevel;

// Exercises the Utils helpers, each with the least it needs: in-memory services for vibration, app
// lookup and random draws, a world for touches and layers, and plain calls for colours and
// distances. Scoped services are installed before the world or the call that relies on them.
// Touches must be fed and then stepped before the helpers are asked about them. The desktop
// launcher test is the one that uses real files and changes the PATH of the process, so it has to
// put the old value back.
TEST(Utils, VibrationFollowsTheApiLevelAndTheSwitch) {
    struct Case {
        int apiLevel;
        bool vibrationOn;
        std::vector<Request> expected;  // after Flash, Light, Medium, Heavy in that order
    };
    // The limit lies between 25 and 26. From 26 on each level sends its own pair of numbers; up to
    // 25 the three lighter levels send nothing and Heavy sends a request with its first field true
    // and zeroes after it.
    const Case cases[] = {
        {26, true, {{false, 6, 20}, {false, 20, 40}, {false, 40, 100}, {false, 80, 255}}},
        {33, true, {{false, 6, 20}, {false, 20, 40}, {false, 40, 100}, {false, 80, 255}}},
        {25, true, {{true, 0, 0}}},  // only Heavy, as the default vibration
        {19, true, {{true, 0, 0}}},
        {26, false, {}},
        {25, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("API level " + std::to_string(k.apiLevel) + (k.vibrationOn ? ", on" : ", off"));
        Platform::MemoryPreferences store;
        store.SetInt(Preference::OptionVibration, k.vibrationOn ? 1 : 0);
        Platform::MemoryVibration phone(k.apiLevel);
        Platform::ScopedService<Platform::Preferences> prefs(store);
        Platform::ScopedService<Platform::Vibration> vibration(phone);
        Engine::World world;
        Utils::VibrateFlash();
        Utils::VibrateLight();
        Utils::VibrateMedium();
        Utils::VibrateHeavy();
        EXPECT_EQ(phone.requests(), k.expected);
        // This depends on the API level alone: it is still true for the row with level 26 and the
        // switch off.
        EXPECT_EQ(Utils::Instance()->vibrationCustomizable(), k.apiLevel > 25);
    }
}

TEST(Utils, VibrateAskedForALevelOutsideTheTableSendsZeroes) {
    Platform::MemoryPreferences store;
    Platform::MemoryVibration phone(26);
    Platform::ScopedService<Platform::Preferences> prefs(store);
    Platform::ScopedService<Platform::Vibration> vibration(phone);
    Engine::World world;
    // A level outside the table still produces a request, filled with zeroes. The Medium call
    // after it shows that the next request is not affected.
    Utils::Instance()->Vibrate(static_cast<Level>(7));
    Utils::Instance()->Vibrate(Level::Medium);
    EXPECT_EQ(phone.requests(), (std::vector<Request>{{false, 0, 0}, {false, 40, 100}}));
}

TEST(Utils, ColoursAndGroundDistances) {
    // The bytes are red, green and blue from high to low: FF gives 255 / 255 = 1, 80 gives 128 /
    // 255 and 00 gives 0. Alpha is 1 whatever the input holds.
    EXPECT_EQ(Utils::ColorFromUint(0xFF8000u), glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(Utils::ColorFromUint(0xAB000000u), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f))
        << "the top byte is ignored";
    EXPECT_EQ(Utils::ColorFromUint(0x0000FFu), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // Only x and z count: the differences are 3 and 4, so the distance is sqrt(9 + 16) = 5, and
    // the gap of 107 in y adds nothing.
    EXPECT_FLOAT_EQ(Utils::LandDistance({0, 100, 0}, {3, -7, 4}), 5.0f) << "height is ignored";
    EXPECT_FLOAT_EQ(Utils::LandDistance({1, 2, 3}, {1, 9, 3}), 0.0f);
}

TEST(Utils, FirstTouchHelpersIgnoreTouchesOverTheInterface) {
    struct Frame {
        Engine::TouchPhase phase;
        bool hold, tapped, released;
    };
    struct Case {
        const char* where;
        glm::vec2 position;  // screen pixels
        bool overUi;
    };
    // The panel covers 0 to 400 on both axes, so (700, 1500) misses it and (100, 200) falls
    // inside.
    const Case cases[] = {{"open field", {700.0f, 1500.0f}, false},
                          {"over the panel", {100.0f, 200.0f}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        Engine::World world;
        Engine::HeadlessRunner runner(world);
        world.Get<Engine::UiSystem>();
        // A panel over the bottom-left 400 x 400 pixels of the 1080 x 1920 screen.
        Engine::UiBuilder::Canvas(world, "Hud")
            .Panel("Bar", {0, 0, 0, 1})
            .Anchors({0, 0}, {0, 0})
            .Pivot({0, 0})
            .Size(400, 400);
        // Hold lasts from Began through Moved, while tapped is true in the Began frame alone. Both
        // stay false over the panel. TouchReleased doesn't look at the interface, so its last row
        // is the same in both cases.
        const Frame frames[] = {
            {Engine::TouchPhase::Began, !k.overUi, !k.overUi, false},
            {Engine::TouchPhase::Moved, !k.overUi, false, false},
            {Engine::TouchPhase::Ended, false, false, true},
        };
        runner.Step();
        EXPECT_FALSE(Utils::NonUIHold());
        EXPECT_FALSE(Utils::TouchReleased());
        EXPECT_EQ(Utils::TouchPosition(), glm::vec2(0.0f)) << "no touch";
        for (const Frame& frame : frames) {
            // One phase is fed per step under the same touch id, so each check sees exactly one
            // stage of a single touch.
            world.input().FeedTouch(3, frame.phase, k.position);
            runner.Step();
            EXPECT_EQ(Utils::NonUIHold(), frame.hold);
            EXPECT_EQ(Utils::NonUITapped(), frame.tapped);
            EXPECT_EQ(Utils::TouchReleased(), frame.released);
            EXPECT_EQ(Utils::TouchPosition(), k.position);
        }
    }
}

TEST(Utils, IsAppInstalledAsksThePlatformAndTreatsFailuresAsNo) {
    Platform::MemoryAppLauncher launcher({"com.kestrune.other"});
    Platform::ScopedService<Platform::AppLauncher> installed(launcher);
    struct Case {
        const char* id;
        bool failing;
        bool expected;
    };
    // The last row asks for an id that is installed while the launcher fails, so a failed lookup
    // gives the same answer as an absent app.
    const Case cases[] = {
        {"com.kestrune.other", false, true},
        {"com.example.absent", false, false},
        {"", false, false},
        {"com.kestrune.other", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        // The launcher outlives the loop, so the flag is set again in each pass.
        launcher.SetFailing(k.failing);
        EXPECT_EQ(Utils::IsAppInstalled(k.id), k.expected);
    }
    // Four rows make three queries: the empty id is skipped, but the failing lookup still counts.
    EXPECT_EQ(launcher.queries(), 3) << "an empty id is answered without asking the platform";
}

TEST(Utils, DesktopLauncherLooksForAnExecutableOnPath) {
    Testing::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const auto make = [&](const char* name, std::filesystem::perms perms) {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before its permissions change.
        std::ofstream(dir / name) << "#!/bin/sh\n";
        std::filesystem::permissions(dir / name, perms);
    };
    make("com.kestrune.tool", std::filesystem::perms::owner_all);
    make("com.kestrune.text", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_directory(dir / "com.kestrune.folder");

    const char* oldPath = std::getenv("PATH");
    // The text is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = oldPath == nullptr ? "" : oldPath;
    ::setenv("PATH", ("/no/such/folder::" + dir.string()).c_str(), 1);
    // PATH now holds a missing folder, an empty entry and the temporary folder, in that order, so
    // finding the tool means the search went on past the first two. The checks that follow are
    // EXPECTs, since an ASSERT would return early and leave PATH changed.
    Platform::DesktopAppLauncher desktop;
    EXPECT_TRUE(desktop.CanLaunch("com.kestrune.tool"));
    EXPECT_FALSE(desktop.CanLaunch("com.kestrune.text")) << "not executable";
    EXPECT_FALSE(desktop.CanLaunch("com.kestrune.folder")) << "a folder is not an application";
    EXPECT_FALSE(desktop.CanLaunch("com.kestrune.absent"));
    EXPECT_FALSE(desktop.CanLaunch((dir / "com.kestrune.tool").string())) << "a path is not a package id";
    ::setenv("PATH", saved.c_str(), 1);
}

TEST(Utils, RandomCurveValueSamplesBetweenTheFirstAndLastKey) {
    Platform::Random random;
    Platform::ScopedService<Platform::Random> installed(random);
    // Each key is a time and a value: the curve climbs from 10 to 30 between times 1 and 3, then
    // falls back to 10 at time 5.
    const Curve ramp{{{1.0f, 10.0f}, {3.0f, 30.0f}, {5.0f, 10.0f}}};
    struct Case {
        double drawnTime;
        float value;
    };
    // Values between keys lie on a straight line. Time 2 is halfway up, giving 20; time 4.5 is
    // three quarters of the way from 3 to 5, giving 30 - 0.75 * 20 = 15.
    const Case cases[] = {{1.0, 10.0f}, {2.0, 20.0f}, {3.0, 30.0f}, {4.5, 15.0f}};
    for (const Case& k : cases) {
        // The scripted number stands in for the random draw, which makes the sampled time known.
        random.Script({k.drawnTime});
        EXPECT_FLOAT_EQ(Utils::RandomCurveValue(ramp), k.value) << "time " << k.drawnTime;
    }
    // A curve without keys has no time range to draw from and gives 0.
    EXPECT_EQ(Utils::RandomCurveValue(Curve{}), 0.0f);
    EXPECT_EQ(Utils::RandomCurveValue(Curve{{{2.0f, 7.0f}}}), 7.0f) << "one key: its value, no draw";
    // Nothing is left over, so each call in the loop used up its scripted time.
    EXPECT_EQ(random.scriptedLeft(), 0u);
}

TEST(Utils, SetLayerRecursivelyReachesInactiveDescendants) {
    Engine::World world;
    Engine::GameObject* root = world.CreateObject("Root");
    Engine::GameObject* child = world.CreateObject("Child", root);
    Engine::GameObject* grandchild = world.CreateObject("Grandchild", child);
    // An inactive child in the middle shows that the walk passes through it and still reaches the
    // grandchild.
    child->SetActive(false);
    Utils::SetLayerRecursively(root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(grandchild->layer(), 5);

    Platform::LogCapture log;
    // Layer 32 is refused with one error and the tree keeps layer 5, so a bad number changes
    // nothing further down.
    Utils::SetLayerRecursively(root, 32);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "out of range"), 1);
    EXPECT_EQ(grandchild->layer(), 5);
    // A null root must simply return; the test passes by not crashing.
    Utils::SetLayerRecursively(nullptr, 3);
}

}  // namespace
}  // namespace Kestrune
