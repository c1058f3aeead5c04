// The tester's cheat menu: the corner gesture through the engine's pointer input (the reference
// scale, a wrong corner or a stray press restarting it, the Config switch, presses once open), the
// menu's buttons pressed as a player presses them, and the level list jumping to the level pressed.
#include <gtest/gtest.h>

#include <string>

#include "engine/headless_runner.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/cheat_menu.h"
#include "framework/config.h"
#include "framework/level_manager.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "platform/app_info.h"
#include "platform/random.h"
#include "support/memory_services.h"

namespace Kestrune {
namespace {

// A 540 x 960 window: half the reference scale, so taps are scaled by 2.
struct CheatFixture {
    Testing::MemoryServices services;
    Platform::Random random{7};
    Platform::FixedAppInfo app{"1.0"};
    // Members are built in declaration order and destroyed in reverse, so both services are
    // installed before the world exists and stay installed until it is gone. Keep the world below
    // them.
    Platform::ScopedService<Platform::Random> installRandom{random};
    Platform::ScopedService<Platform::AppInfo> installApp{app};
    Engine::World world;
    Engine::HeadlessRunner runner{world};
    // Counts runs of the registered "Gameplay" builder. Tests set it to 0 just before an action
    // and read it just after, so each check covers that action alone.
    int gameplayLoads = 0;
    // Not owned. The constructor fills it from CheatMenu::Instance() once the gameplay scene has
    // been asked for, and the tests use it without a null check.
    CheatMenu* menu = nullptr;

    // Brings the game to the state the tests start from: a level table, a gameplay scene that has
    // been opened, and a closed menu.
    CheatFixture() {
        std::string table = "Level\n";
        // One header line, then Stage1 to Stage40 on a line each. The level list test relies on
        // both the 40 entries and these names.
        for (int i = 1; i <= 40; ++i)
            table += "Stage" + std::to_string(i) + "\n";
        LevelManager::LoadFromText("Levels (test)", table);
        // The builder captures this fixture's address, so a CheatFixture must stay where it was
        // constructed while its world lives.
        world.scenes().Register("Gameplay", [this](Engine::Scene&) {
            ++gameplayLoads;
            Engine::World::Current()->CreateObject("GameplayRoot")->AddComponent<Scene>();
        });
        world.Get<Engine::UiSystem>().SetScreenSize({540.0f, 960.0f});
        SceneManager::OpenScene(SceneID::Gameplay);
        menu = CheatMenu::Instance();
        // Opening a scene is a request that is carried out in later frames, so a few frames run
        // before any test begins.
        runner.Step(5);
        // The load made by the set-up is wiped out here. Without this the first reload check of a
        // test could read one too many.
        gameplayLoads = 0;
    }
    // The level table is reached through static calls and does not belong to the world, so it is
    // dropped by hand. Otherwise the next test in the process would start with these 40 stages.
    ~CheatFixture() { LevelManager::Unload(); }

    // A press and release at a window point (pixels), then a frame.
    void TapAt(glm::vec2 pixels) {
        world.input().FeedPointerDown(pixels);
        world.input().FeedPointerUp(pixels);
        runner.Step();
    }
    // A tap 10 pixels in from the corner's two edges.
    void Tap(ScreenCorner corner) {
        const bool left = corner == ScreenCorner::TopLeft || corner == ScreenCorner::BottomLeft;
        const bool top = corner == ScreenCorner::TopLeft || corner == ScreenCorner::TopRight;
        // Window y grows upwards, so the top corners are at 950 of 960. Ten pixels are 20
        // reference units, well inside a 150-unit corner.
        TapAt({left ? 10.0f : 530.0f, top ? 950.0f : 10.0f});
    }
    // Taps from the first corner of the sequence, whatever the menu's counter is. A second call
    // therefore does not resume an unfinished sequence, and taps must not exceed the sequence's
    // length.
    void TapSequence(int taps = CheatMenu::kSequenceLength) {
        for (int i = 0; i < taps; ++i)
            Tap(menu->sequence[static_cast<size_t>(i)]);
    }
    // Presses a button of the menu by name and lets the click and any reload run.
    bool Press(const std::string& name) {
        // A failed press is recorded as a non-fatal failure with the driver's reason. The result
        // is also returned, so that a caller whose later steps depend on the press can stop with
        // ASSERT_TRUE.
        const Engine::UiPressResult pressed = Engine::UiDriver::Press(world, name);
        EXPECT_TRUE(pressed.ok()) << pressed.error;
        runner.Step(5);
        return pressed.ok();
    }
    // Some corner other than the one the sequence expects next.
    ScreenCorner WrongCorner() const {
        // The counter is the index of the next expected corner, so this may be called only while
        // the sequence is incomplete. With a full counter the index would be past the end.
        const ScreenCorner expected = menu->sequence[static_cast<size_t>(menu->_counter)];
        return expected == ScreenCorner::TopLeft ? ScreenCorner::BottomRight : ScreenCorner::TopLeft;
    }
};

// Each case pins one side of the 150-unit limit. The point (149, 1771) is 149 from the left and
// 1920 - 1771 = 149 from the top, so it is inside. The points (150, 1900) and (100, 1770) are
// exactly 150 away on one axis, so they are outside. Being near a single edge, as (10, 960) is,
// gives no corner, because both distances must be short.
TEST(CheatMenu, CornersAreSquaresOfTheMarginOnTheReferenceScale) {
    const glm::vec2 screen{1080.0f, 1920.0f};
    const struct {
        glm::vec2 point;
        std::optional<ScreenCorner> corner;
    } cases[] = {
        {{0, 1920}, ScreenCorner::TopLeft},
        {{149, 1771}, ScreenCorner::TopLeft},
        {{1079, 1919}, ScreenCorner::TopRight},
        {{5, 5}, ScreenCorner::BottomLeft},
        {{1000, 100}, ScreenCorner::BottomRight},
        {{150, 1900}, std::nullopt},
        {{100, 1770}, std::nullopt},
        {{540, 960}, std::nullopt},
        {{540, 10}, std::nullopt},
        {{10, 960}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        EXPECT_EQ(CheatMenu::CornerAt(c.point, screen, 150.0f), c.corner);
    }
    EXPECT_EQ(CheatMenu::BuiltSequence().size(), 10u);
}

TEST(CheatMenu, TheFullSequenceOpensItAndLaterPressesChangeNothing) {
    CheatFixture f;
    EXPECT_FALSE(f.menu->visible());
    EXPECT_TRUE(Engine::UiDriver::FindAll(f.world, CheatMenu::kRestartName).empty())
        << "hidden: not pressable";
    // Nine of the ten corners must leave the menu closed, which shows that it does not open early.
    f.TapSequence(9);
    EXPECT_EQ(f.menu->_counter, 9);
    EXPECT_FALSE(f.menu->visible());
    f.TapSequence(0);
    // The last corner is tapped directly because TapSequence would begin again at index 0.
    f.Tap(f.menu->sequence[9]);
    EXPECT_TRUE(f.menu->visible());
    EXPECT_EQ(f.menu->_counter, 10);
    // Two corners and the middle of the window are pressed on the open menu. A middle press would
    // reset a running sequence, so a counter still at 10 shows that presses are neither counted
    // nor treated as mistakes.
    for (ScreenCorner c : {ScreenCorner::TopLeft, ScreenCorner::BottomRight}) {
        f.Tap(c);
        f.TapAt({270, 480});
    }
    EXPECT_EQ(f.menu->_counter, 10) << "presses while it is visible are not counted";
    EXPECT_TRUE(f.menu->visible());
}

// Each of the three mistakes follows some correct taps (6, 3 and 2), so a counter of 0 afterwards
// can only come from a reset. It also shows that the mistaken press is not counted as the first
// step of a new try.
TEST(CheatMenu, AWrongCornerOrAPressElsewhereRestartsTheSequence) {
    CheatFixture f;
    f.TapSequence(6);
    f.Tap(f.WrongCorner());
    EXPECT_EQ(f.menu->_counter, 0);
    f.TapSequence(3);
    f.TapAt({270, 950});  // the top edge's middle: no corner
    EXPECT_EQ(f.menu->_counter, 0);
    f.TapSequence(2);
    f.TapAt({80, 950});  // 80 px of 540 is 160 reference units: just outside the corner
    EXPECT_EQ(f.menu->_counter, 0);
    f.TapSequence();
    EXPECT_TRUE(f.menu->visible()) << "the whole sequence after a restart still opens it";
}

TEST(CheatMenu, DisabledByConfigNoSequenceOpensIt) {
    CheatFixture f;
    // The switch belongs to the class and outlives this fixture, so it has to be put back before
    // the test ends.
    Config::SetCheatEnabled(false);
    f.TapSequence();
    f.TapSequence();
    // The results are copied first and checked only after the switch is on again, so the checks
    // judge what happened while it was off.
    const bool opened = f.menu->visible();
    const int counted = f.menu->_counter;
    Config::SetCheatEnabled(true);
    EXPECT_FALSE(opened);
    EXPECT_EQ(counted, 0);
}

TEST(CheatMenu, ButtonsRestartStepTheLevelAndToggleTheLists) {
    CheatFixture f;
    f.TapSequence();
    ASSERT_TRUE(f.menu->visible());
    // The steps build on each other from level 1: previous stays at 1, next gives 2 and then 3,
    // restart keeps 3, and previous gives 2. Changing or reordering one row changes the expected
    // level of the rows after it.
    const struct {
        const char* button;
        int levelAfter;
    } steps[] = {
        {CheatMenu::kPrevName, 1},  // at level 1 it stays 1, and still reloads
        {CheatMenu::kNextName, 2},    {CheatMenu::kNextName, 3},
        {CheatMenu::kRestartName, 3}, {CheatMenu::kPrevName, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        f.gameplayLoads = 0;
        // Stops at the first failed press, since every later levelAfter assumes that the earlier
        // steps happened.
        ASSERT_TRUE(f.Press(step.button));
        EXPECT_EQ(Profile::Level(), step.levelAfter);
        EXPECT_EQ(f.gameplayLoads, 1) << "the level scene is reloaded";
    }
    // The menu pointer is still the one taken by the fixture, five reloads later, so the test
    // relies on the menu outliving the scenes it reloads.
    Engine::GameObject& levels = f.menu->levelSelector->gameObject();
    Engine::GameObject& variants = f.menu->experimentSelector->gameObject();
    EXPECT_FALSE(levels.activeSelf());
    EXPECT_FALSE(variants.activeSelf());
    f.gameplayLoads = 0;
    f.Press(CheatMenu::kLevelsName);
    EXPECT_TRUE(levels.activeSelf());
    // The level list is still open here, so the two lists are opened independently of each other.
    f.Press(CheatMenu::kExperimentsName);
    EXPECT_TRUE(variants.activeSelf());
    f.Press(CheatMenu::kLevelsName);
    EXPECT_FALSE(levels.activeSelf());
    EXPECT_EQ(f.gameplayLoads, 0) << "toggling the lists reloads nothing";

    // Only the variant list is open at this point, which is why it is the one checked after
    // folding.
    f.Press(CheatMenu::kFoldName);
    EXPECT_FALSE(variants.activeSelf()) << "folding puts the lists away";
    EXPECT_FALSE(Engine::UiDriver::Find(f.world, CheatMenu::kRestartName).ok());
    f.Press(CheatMenu::kTabName);
    EXPECT_TRUE(Engine::UiDriver::Find(f.world, CheatMenu::kRestartName).ok()) << "unfolded";
    EXPECT_TRUE(f.menu->visible());
}

TEST(CheatMenu, TheLevelListJumpsToTheLevelPressedAndCloses) {
    CheatFixture f;
    // Set before the list is opened, because the list takes its starting position from the current
    // level. Level 20 is index 19, as indexes count from 0.
    Profile::SetLevel(20);
    f.TapSequence();
    f.Press(CheatMenu::kLevelsName);
    LevelSelector& list = *f.menu->levelSelector;
    EXPECT_EQ(list.itemCount(), 40);
    EXPECT_EQ(list.firstShown(), 19) << "opens at the level being played";
    EXPECT_FALSE(Engine::UiDriver::Find(f.world, "20 - Stage20").ok()) << "the running level is greyed out";
    EXPECT_LE(list.poolSize(), 10u) << "a handful of rows, not one per level";

    f.gameplayLoads = 0;
    // With index 19 at the top, level 25 (index 24) is the sixth row, so it can be pressed without
    // scrolling.
    ASSERT_TRUE(f.Press("25 - Stage25"));
    EXPECT_EQ(Profile::Level(), 25);
    EXPECT_EQ(f.gameplayLoads, 1);
    EXPECT_FALSE(list.gameObject().activeSelf()) << "a choice closes the list";

    f.Press(CheatMenu::kLevelsName);
    EXPECT_EQ(list.firstShown(), 24) << "reopened at the new level";
    // The list now starts at index 24, so the row of level 1 has to be scrolled to. The frame that
    // follows lets the rows take their new places before Press looks one up by name.
    f.menu->levelSelector->MoveTo(0);
    f.runner.Step();
    ASSERT_TRUE(f.Press("1 - Stage1"));
    EXPECT_EQ(Profile::Level(), 1);
}

}  // namespace
}  // namespace Kestrune
