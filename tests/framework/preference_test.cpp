// The three switches: read from the preference store when the service is made (missing counts as
// on, any value above 0 is on), written to it at once as 1 or 0.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/world.h"
#include "framework/preference.h"
#include "platform/preferences.h"
#include "platform/services.h"

namespace Kestrune {
namespace {

// Fills an in-memory store, installs it and only then creates a world, because the switches are
// read when the service is made. Each case gets its own store and world, so no value carries over.
TEST(Preference, ReadsTheStoreWithMissingKeysOn) {
    struct Case {
        std::map<std::string, int> stored;
        bool sfx, music, vibration;
    };
    // In the last case 7 counts as on, -1 as off, and the missing "Vibration" as on.
    const Case cases[] = {
        {{}, true, true, true},
        {{{"Sfx", 0}, {"Music", 1}, {"Vibration", 0}}, false, true, false},
        {{{"Sfx", 7}, {"Music", -1}}, true, false, true},
    };
    for (const Case& k : cases) {
        Platform::MemoryPreferences store;
        for (const auto& [key, value] : k.stored)
            store.SetInt(key, value);
        Platform::ScopedService<Platform::Preferences> installed(store);
        Engine::World world;
        EXPECT_EQ(Preference::SfxOn(), k.sfx);
        EXPECT_EQ(Preference::MusicOn(), k.music);
        EXPECT_EQ(Preference::VibrationOn(), k.vibration);
    }
}

TEST(Preference, ASwitchIsWrittenAtOnceAndReadBackByTheNextRun) {
    Platform::MemoryPreferences store;
    Platform::ScopedService<Platform::Preferences> installed(store);
    {
        // The inner scope ends this world while the store lives on, as between two runs.
        Engine::World world;
        Preference::SetSfxOn(false);
        Preference::SetVibrationOn(false);
        Preference::SetVibrationOn(true);
        EXPECT_FALSE(Preference::SfxOn());
        // The whole map is compared: "Music" was not switched and so has no entry, and "Vibration"
        // holds the later of its two writes.
        EXPECT_EQ(store.values(), (std::map<std::string, int>{{"Sfx", 0}, {"Vibration", 1}}));
    }
    // Sound stays off from the stored 0, while music is on because its key is missing.
    Engine::World next;
    EXPECT_FALSE(Preference::SfxOn());
    EXPECT_TRUE(Preference::MusicOn());
    EXPECT_TRUE(Preference::VibrationOn());
}

}  // namespace
}  // namespace Kestrune
