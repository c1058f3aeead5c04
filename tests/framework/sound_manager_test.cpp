// SoundManager: effects by name from the catalogue of the content's sounds, the sound switch,
// the mute pair used around rewarded videos, and unknown or duplicate names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"
#include "framework/preference.h"
#include "framework/sound_manager.h"
#include "platform/audio_output.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"

namespace Kestrune {
namespace {

using Platform::LogLevel;
using Play = Platform::MemoryAudioOutput::PlayRecord;

// Runs SoundManager against in-memory preferences and an in-memory audio output, then reads the
// played clips back as records. Member order matters here: the two stores come first, then the
// scoped services that wrap them, then the world. Destruction runs in reverse, so the world goes
// while both services are still in place. Most tests just call the static functions; one puts its
// own manager on an object, and the last builds its setup by hand because it must have no audio
// output.
struct SoundFixture {
    Platform::MemoryPreferences store;
    Platform::MemoryAudioOutput output;
    Platform::ScopedService<Platform::Preferences> prefs{store};
    Platform::ScopedService<Platform::AudioOutput> audio{output};
    Engine::World world;
};

TEST(SoundManager, EveryNameTheGamePlaysIsInTheCatalogue) {
    SoundFixture f;
    const char* names[] = {"card",    "losecard", "key",    "evolve",  "forge",    "hit", "hit1",  "dead",
                           "castle",  "win",      "lose",   "upgrade", "TNT bomb", "bee", "Bow",   "cannon",
                           "chicken", "dino",     "Dragon", "fox",     "Golem",    "gun", "Horse", "Meteor",
                           "Poison",  "spider",   "Squid",  "TNT",     "Turtle",   "UFO", "zombie"};
    // The capture starts before the first PlaySfx, so a name absent from the catalogue shows up as
    // a warning here.
    Platform::LogCapture log;
    for (const char* name : names)
        SoundManager::PlaySfx(name);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    // The loop below indexes the plays by position in names, so the counts must match before it
    // runs.
    ASSERT_EQ(f.output.plays().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(f.output.plays()[i], (Play{names[i], 1.0f, false}));
}

TEST(SoundManager, TheSoundSwitchAndTheCatalogueDecideWhatPlays) {
    struct Case {
        const char* name;
        bool sfxOn;
        size_t plays;
        int warnings;
    };
    // The last row shows the order of the two decisions: with the switch off an unknown name gives
    // no warning, so the switch wins over the catalogue.
    const Case cases[] = {
        {"card", true, 1, 0},
        {"card", false, 0, 0},  // switch off: silent even though the clip exists
        {"no such sound", true, 0, 1},
        {"Card", true, 0, 1},  // names are exact, case included
        {"no such sound", false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + (k.sfxOn ? " on" : " off"));
        // A new fixture for each row starts the play count at zero; with a shared output the clip
        // from the first row would be counted again in the later ones.
        SoundFixture f;
        Preference::SetSfxOn(k.sfxOn);
        Platform::LogCapture log;
        SoundManager::PlaySfx(k.name);
        EXPECT_EQ(f.output.plays().size(), k.plays);
        EXPECT_EQ(log.Count(LogLevel::Warning, k.name), k.warnings);
    }
}

TEST(SoundManager, AnUnknownNameIsReportedOncePerName) {
    SoundFixture f;
    Platform::LogCapture log;
    // The two names alternate, so remembering just the latest reported name would not be enough:
    // that would warn six times instead of twice.
    for (int i = 0; i < 3; ++i) {
        SoundManager::PlaySfx("missing");
        SoundManager::PlaySfx("also missing");
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // The quotes in the filter keep the names apart, because 'also missing' contains the word but
    // not the opening quote directly before it.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'missing'"), 1);
    EXPECT_TRUE(f.output.plays().empty());
}

TEST(SoundManager, PauseMutesWhatPlaysUntilResume) {
    SoundFixture f;
    SoundManager::PlaySfx("hit");
    SoundManager::Pause();
    SoundManager::PlaySfx("hit1");
    SoundManager::PlaySfx("dead");
    SoundManager::Resume();
    SoundManager::PlaySfx("win");
    // Clips asked for during the pause are still sent to the output, at volume 0, instead of being
    // dropped or held back. That is why four records are expected, with 1 again after Resume.
    EXPECT_EQ(f.output.plays(),
              (std::vector<Play>{
                  {"hit", 1.0f, false}, {"hit1", 0.0f, false}, {"dead", 0.0f, false}, {"win", 1.0f, false}}));
    const SoundManager* manager = SoundManager::Instance();
    EXPECT_EQ(manager->musicPlayer()->volume, 1.0f) << "the music player follows the mute state too";
    SoundManager::Pause();
    EXPECT_EQ(manager->musicPlayer()->volume, 0.0f);
    EXPECT_NE(manager->sfxPlayer(), manager->musicPlayer());
}

TEST(SoundManager, UsesThePlayersOnItsObjectAndReportsDuplicateClipNames) {
    SoundFixture f;
    Engine::GameObject* object = f.world.CreateObject("Sounds");
    // The object stays inactive while its components are added and the clips are filled in.
    // Activation is what checks the catalogue, so the log capture must also begin before
    // SetActive(true).
    object->SetActive(false);
    AudioPlayer* effects = object->AddComponent<AudioPlayer>();
    AudioPlayer* music = object->AddComponent<AudioPlayer>();
    SoundManager* manager = object->AddComponent<SoundManager>();
    manager->clips = {"beep", "boop", "beep"};

    Platform::LogCapture log;
    object->SetActive(true);
    // The name stands at positions 0 and 2, which makes one error for the pair; the rest of the
    // catalogue stays usable, as the "boop" play below shows.
    EXPECT_EQ(log.Count(LogLevel::Error, "'beep'"), 1);
    ASSERT_EQ(SoundManager::Instance(), manager);
    // The manager takes the players in the order they were added, the first for effects and the
    // second for music, and the count of two shows that it adds none of its own.
    EXPECT_EQ(manager->sfxPlayer(), effects);
    EXPECT_EQ(manager->musicPlayer(), music);
    EXPECT_EQ(object->GetComponents<AudioPlayer>().size(), 2u);

    SoundManager::PlaySfx("boop");
    SoundManager::PlaySfx("card");  // not in this catalogue
    EXPECT_EQ(f.output.plays(), (std::vector<Play>{{"boop", 1.0f, false}}));
}

TEST(SoundManager, WithoutAnAudioOutputNothingPlaysAndNothingBreaks) {
    Platform::MemoryPreferences store;
    Platform::ScopedService<Platform::Preferences> prefs(store);
    Platform::AudioOutput* none = nullptr;
    // Install hands back the output that was there before. It must be kept and put back at the
    // end, or later tests would run without it.
    Platform::AudioOutput* previous = Platform::Service<Platform::AudioOutput>::Install(none);
    {
        // The inner block ends the world's life before the earlier output is installed again.
        Engine::World world;
        Platform::LogCapture log;
        SoundManager::PlaySfx("card");
        SoundManager::Pause();
        SoundManager::Resume();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a run without sound is not a mistake";
    }
    Platform::Service<Platform::AudioOutput>::Install(previous);
}

}  // namespace
}  // namespace Kestrune
