// The settings panel: its switches write the three preferences and come back as they were after a
// restart; the music switch starts and stops the music at once (and the music follows the mutes);
// the full-screen row only with a window mode; the gear on the home screen, Escape and closing,
// and the gear hidden under the HUD's panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless_runner.h"
#include "engine/ui/ui_driver.h"
#include "engine/world.h"
#include "framework/preference.h"
#include "framework/sound_manager.h"
#include "platform/audio/music_output.h"
#include "platform/preferences.h"
#include "platform/services.h"
#include "platform/window_mode.h"
#include "screens/daily_missions.h"
#include "screens/global_ui.h"
#include "screens/screen_fixture.h"
#include "screens/settings_panel.h"

namespace Kestrune {
namespace {

// The preference store and the music output outlive the worlds made on them: a world is one run.
struct SettingsFixture {
    Platform::MemoryPreferences store;
    Platform::MemoryMusicOutput music;
    // Declared after the store and the output and before the world, so both services are in place
    // when a world is built and are removed before the objects they point to are destroyed.
    Platform::ScopedService<Platform::Preferences> installStore{store};
    Platform::ScopedService<Platform::MusicOutput> installMusic{music};
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Engine::HeadlessRunner> runner;

    SettingsFixture() { Restart(); }
    ~SettingsFixture() {
        // The runner refers to the world, so it goes first.
        runner.reset();
        world.reset();
    }
    // A new run: a new world with the sound manager (and its music) as the player makes it.
    void Restart() {
        runner.reset();
        // Without this reset the assignment below would build the new world while the old one was
        // still alive, and the two runs would overlap.
        world.reset();
        world = std::make_unique<Engine::World>();
        runner = std::make_unique<Engine::HeadlessRunner>(*world);
        // The clip list is filled before the first frame, and that one step is enough for the
        // music to be playing when a test begins.
        SoundManager::Instance()->clips = {"card"};
        runner->Step();
    }
    SettingsPanel& Open() {
        SettingsPanel* panel = SettingsPanel::Open(*world);
        // The panel pops in over several frames; a press is sent only once it has settled.
        runner->Step(30);  // popped in
        return *panel;
    }
    // The assertion leaves only this helper, so after a failed press the test records the failure
    // and goes on with its next line.
    void Press(const char* name) {
        const Engine::UiPressResult pressed = Engine::UiDriver::Press(*world, name);
        ASSERT_TRUE(pressed.ok()) << pressed.error;
        runner->Step();
    }
};

TEST(SettingsPanel, SwitchesWriteThePreferencesAndAreRememberedAfterARestart) {
    SettingsFixture f;
    SettingsPanel& panel = f.Open();
    EXPECT_TRUE(panel.sfxSwitch->isOn() && panel.musicSwitch->isOn() && panel.vibrationSwitch->isOn())
        << "all on for a new player";
    EXPECT_EQ(panel.fullscreenSwitch.Get(), nullptr) << "no window mode: no full-screen row";
    EXPECT_EQ(panel.versionText->text, std::string("Version ") + KESTRUNE_VERSION);
    f.Press(SettingsPanel::kSfxName);
    f.Press(SettingsPanel::kVibrationName);
    EXPECT_FALSE(Preference::SfxOn());
    EXPECT_FALSE(Preference::VibrationOn());
    // A missing key would read as 1 here, so the two zeros prove that the switches wrote to the
    // store. The music's 1 holds whether or not that key was ever written.
    EXPECT_EQ(f.store.GetInt(Preference::OptionSfx, 1), 0);
    EXPECT_EQ(f.store.GetInt(Preference::OptionVibration, 1), 0);
    EXPECT_EQ(f.store.GetInt(Preference::OptionMusic, 1), 1);

    f.Restart();
    // The first panel was destroyed with its world, so the old reference must not be used after
    // the restart.
    SettingsPanel& again = f.Open();
    EXPECT_FALSE(again.sfxSwitch->isOn());
    EXPECT_TRUE(again.musicSwitch->isOn());
    EXPECT_FALSE(again.vibrationSwitch->isOn());
    f.Press(SettingsPanel::kSfxName);
    EXPECT_TRUE(Preference::SfxOn()) << "switched back on";
}

TEST(SettingsPanel, TheMusicSwitchStopsAndStartsTheMusicAtOnceAndAfterARestart) {
    SettingsFixture f;
    // The fixture's first step has already started the music, which is the first of the starts
    // counted further down.
    EXPECT_EQ(f.music.playing(), SoundManager::kMusicClip);
    const float level = SoundManager::Instance()->musicLevel;
    EXPECT_FLOAT_EQ(f.music.volume(), level);
    EXPECT_LT(level, 1.0f) << "quieter than the effects";
    f.Open();
    // Pressed through the driver directly, because the fixture's Press steps the runner, and this
    // test needs to look after exactly one frame.
    const Engine::UiPressResult pressed = Engine::UiDriver::Press(*f.world, SettingsPanel::kMusicName);
    ASSERT_TRUE(pressed.ok()) << pressed.error;
    f.world->Frame(1.0 / 60.0);  // the click's frame
    EXPECT_EQ(f.music.playing(), "") << "stopped in the frame of the click";
    EXPECT_FALSE(Preference::MusicOn());

    f.Restart();
    // Ten frames give a late start time to show itself.
    f.runner->Step(10);
    EXPECT_EQ(f.music.playing(), "") << "a new run keeps the music off";
    // The output outlives both worlds, so the count runs across the restart: one start from the
    // first run and none from the second.
    EXPECT_EQ(f.music.starts(), 1);
    f.Open();
    f.Press(SettingsPanel::kMusicName);
    EXPECT_EQ(f.music.playing(), SoundManager::kMusicClip);
    EXPECT_EQ(f.music.starts(), 2);
}

TEST(SettingsPanel, TheMusicIsMutedWithTheVideoAndTheApplicationPause) {
    SettingsFixture f;
    const float level = SoundManager::Instance()->musicLevel;
    // Muting only takes the volume to 0 and leaves the clip playing, which is why the number of
    // starts stays at 1 through both kinds of pause.
    SoundManager::Pause();
    EXPECT_FLOAT_EQ(f.music.volume(), 0.0f);
    SoundManager::Resume();
    EXPECT_FLOAT_EQ(f.music.volume(), level);
    f.world->SetApplicationPaused(true);
    EXPECT_FLOAT_EQ(f.music.volume(), 0.0f);
    f.world->SetApplicationPaused(false);
    EXPECT_FLOAT_EQ(f.music.volume(), level);
    EXPECT_EQ(f.music.starts(), 1) << "muted and unmuted, never restarted";
}

TEST(SettingsPanel, FullScreenRowAsksTheWindowModeAndTheBackKeyCloses) {
    SettingsFixture f;
    Platform::MemoryWindowMode mode;
    // Installed after the world is made but before the panel opens, which is early enough for the
    // row to appear. Being declared after the fixture, it is also removed before the world goes.
    Platform::ScopedService<Platform::WindowMode> installMode(mode);
    SettingsPanel& panel = f.Open();
    ASSERT_NE(panel.fullscreenSwitch.Get(), nullptr);
    EXPECT_FALSE(panel.fullscreenSwitch->isOn());
    f.Press(SettingsPanel::kFullscreenName);
    EXPECT_TRUE(mode.fullscreen());
    f.world->input().FeedBack();
    f.runner->Step(30);
    EXPECT_EQ(SettingsPanel::Find(*f.world), nullptr);
    // Find alone could miss a panel that is closed but still in the world, so the objects
    // themselves are searched for as well.
    EXPECT_TRUE(f.world->FindObjectsOfType<SettingsPanel>().empty()) << "closed and gone";
}

TEST(SettingsGear, OnTheHomeScreenItOpensThePanelAndEscapeDoesTooUntilTheRunStarts) {
    // The gear needs the home screen, so this test uses the full level fixture instead of the bare
    // world of the tests above.
    Testing::ScreenFixture f;
    ASSERT_TRUE(f.Pressable(SettingsGear::kGearName))
        << Engine::UiDriver::Find(*f.world, SettingsGear::kGearName).error;
    EXPECT_TRUE(f.Press(SettingsGear::kGearName));
    f.Wait(0.5);
    ASSERT_NE(SettingsPanel::Find(*f.world), nullptr);
    EXPECT_FALSE(f.Pressable(SettingsGear::kGearName)) << "covered by the panel";
    EXPECT_TRUE(f.Press(SettingsPanel::kCloseName));
    f.Wait(0.5);
    EXPECT_EQ(SettingsPanel::Find(*f.world), nullptr);

    f.world->input().FeedBack();
    f.Wait(0.5);
    ASSERT_NE(SettingsPanel::Find(*f.world), nullptr) << "Escape on the home screen opens it";
    f.world->input().FeedBack();
    f.Wait(0.5);
    EXPECT_EQ(SettingsPanel::Find(*f.world), nullptr) << "and closes it";

    // From here the back key must have no effect on the settings, although the same key opened
    // them on the home screen.
    f.RunToTheBattlefield();
    EXPECT_FALSE(f.Pressable(SettingsGear::kGearName)) << "not during the level";
    f.world->input().FeedBack();
    f.Wait(0.5);
    EXPECT_EQ(SettingsPanel::Find(*f.world), nullptr);
}

// A HUD panel over the home screen hides the gear beside its close button: no peeking out, no
// Escape into the settings behind the panel, and the tap that closes the panel opens nothing.
TEST(SettingsGear, HidesUnderEveryHudPanelAndComesBackWhenItCloses) {
    // The profile is set before the level opens, since the fixture runs this function ahead of its
    // first scene.
    Testing::ScreenFixture f([] {
        Profile::SetLevel(25);
        Profile::SetIsTutorialSelectCard(true);
        Profile::SetIsTutorialDailyMission(true);
    });
    GlobalUI& hud = *GlobalUI::Instance();
    // The fixture hid the arrival panels after its last step, so one more frame is needed before
    // the gear shows again and can be found.
    f.run.Step(1);  // the arrival panels put away
    // Looked up once while the gear is visible. Its button and screen point are reused below when
    // the gear is hidden and the driver could not find it.
    const Engine::UiPressResult gear = Engine::UiDriver::Find(*f.world, SettingsGear::kGearName);
    ASSERT_TRUE(gear.ok()) << gear.error;
    const struct {
        const char* name;
        Engine::GameObject* panel;
        const char* close;
    } panels[] = {
        {"collection", hud.panelCollection.Get(), kCloseCollectionButtonName},
        {"daily reward", hud.panelDaily.Get(), kCloseDailyButtonName},
        {"lucky wheel", hud.panelLuckyWheel.Get(), kCloseLuckyButtonName},
        {"daily missions", hud.panelDailyMission.Get(), kCloseMissionsButtonName},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.panel, nullptr);
        GlobalUI::ShowPanel(p.panel);
        f.Wait(0.5);
        // Checks that the gear is inactive and not merely unpressable, since a gear covered by the
        // panel would be unpressable too and still show at its edge.
        EXPECT_FALSE(gear.button->gameObject().activeInHierarchy()) << "it would show through";
        // A raw tap on the gear's spot, because the driver would refuse to press a hidden button.
        // The back key follows, and the wait gives a wrongly opened settings panel time to appear.
        f.world->input().FeedPointerDown(gear.screenPoint);
        f.run.Step(1);
        f.world->input().FeedPointerUp(gear.screenPoint);
        f.world->input().FeedBack();
        f.Wait(0.5);
        EXPECT_EQ(SettingsPanel::Find(*f.world), nullptr);
        // If the tap or the back key has closed the panel, it is shown again, so that its own
        // close button can be tested in every pass.
        if (!GlobalUI::PanelShown(p.panel)) {  // some close on a tap on the dimmed screen
            GlobalUI::ShowPanel(p.panel);
            f.Wait(0.5);
        }

        const Engine::UiPressResult close = Engine::UiDriver::Find(*f.world, p.close);
        ASSERT_TRUE(close.ok()) << close.error;
        // Press and release are fed a frame apart at the close button's point, so a gear that came
        // back too early under the pointer could catch the release and open the settings.
        f.world->input().FeedPointerDown(close.screenPoint);
        f.run.Step(1);
        f.world->input().FeedPointerUp(close.screenPoint);
        f.Wait(0.5);
        EXPECT_FALSE(p.panel->activeSelf());
        EXPECT_EQ(SettingsPanel::Find(*f.world), nullptr) << "the close tap reached the gear";
        EXPECT_TRUE(f.Pressable(SettingsGear::kGearName)) << "back once the panel is gone";
    }
}

}  // namespace
}  // namespace Kestrune
