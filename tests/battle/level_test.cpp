// A level built from its content: the placed units join their sides with the record's figures,
// the level's castle and king show, and the level table's number picks the level.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/game_controller.h"
#include "battle/level.h"
#include "battle/level_start.h"
#include "battle/player_base.h"
#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/level_manager.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "model/data_config.h"
#include "support/memory_services.h"

namespace Kestrune {
namespace {

// Builds levels from the game content in a headless world and checks what they hold. The fixture
// registers a scene builder that loads the content, builds the numbered level into the session and
// adds the controller; the load's callback then calls Init and one frame runs, so a test starts
// from a finished level. The sky test needs no world and calls GroundUnderSky directly. Two tests
// keep their world in an inner scope, so that it is gone before their last step runs.
struct LevelFixture {
    Testing::MemoryServices services;
    LevelSession session;
    Engine::World world;
    GameController* controller = nullptr;
    bool initialised = false;

    // The builder is stored in the world under the scene's name, so it takes levelNumber by value:
    // a reference to the parameter would dangle once the constructor returns.
    explicit LevelFixture(int levelNumber) {
        world.scenes().Register("Gameplay", [&, levelNumber](Engine::Scene&) {
            std::vector<std::string> errors;
            // A failed ASSERT leaves only this lambda, not the test. The streamed message is
            // evaluated on failure alone, so front() is not called on the empty list of a
            // successful load.
            ASSERT_TRUE(LoadGameContent(world, KESTRUNE_CONTENT_DIR, session, errors)) << errors.front();
            ASSERT_NE(BuildLevelNumber(world, KESTRUNE_CONTENT_DIR, levelNumber, session, errors), nullptr)
                << errors.front();
            controller = world.CreateObject("GameController")->AddComponent<GameController>();
        });
        world.scenes().LoadAdditive("Gameplay", [&](Engine::Scene&) { initialised = session.level->Init(); });
        world.Frame(0.02);
    }
    // The body runs before the members are destroyed, so the world, session and services still
    // exist during the unload.
    ~LevelFixture() { LevelManager::Unload(); }
};

TEST(Level, PlacedUnitsJoinTheirSidesAndTheCastleAndKingShow) {
    LevelFixture f(1);
    ASSERT_TRUE(f.initialised);
    EXPECT_EQ(f.session.levelName, "Level01");
    ASSERT_EQ(f.controller->listPlayer.size(), 2u);
    ASSERT_EQ(f.controller->listEnemy.size(), 3u);
    for (PlayerBase* enemy : f.controller->listEnemy) {
        EXPECT_TRUE(enemy->isBot);
        EXPECT_TRUE(enemy->isBase);
        EXPECT_FLOAT_EQ(enemy->currentHealth, 70.0f) << "an enemy keeps the record's health";
        EXPECT_FLOAT_EQ(enemy->damage, 7.0f);
        EXPECT_GT(enemy->transform().position().z, 80.0f) << "beyond the end of the track";
    }
    Level* level = Level::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->castleSelected);
    EXPECT_TRUE(level->castleSelected->activeInHierarchy());
    EXPECT_TRUE(level->modelKing->activeInHierarchy());
    EXPECT_EQ(level->endObj->transform().position(), glm::vec3(0, 0.03f, 80));
}

TEST(Level, UnderANightSkyTheGroundTakesTheSkysHueAtItsOwnLightness) {
    std::vector<std::string> errors;
    const auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors);
    ASSERT_TRUE(config) << errors.front();
    // With the weights below this green has a luma of about 0.661, so every sky must leave the
    // ground between about 0.631 and 0.691.
    const glm::vec4 green{0.45f, 0.75f, 0.4f, 1.0f};
    auto luma = [](const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    struct Case {
        const char* sky;
        bool night;
    };
    for (const Case& c : {Case{"Cloud", false}, Case{"Desert", false}, Case{"Dark", true}}) {
        SCOPED_TRACE(c.sky);
        const auto sky = std::find_if(config->listSkybox.begin(), config->listSkybox.end(),
                                      [&](const SkyMaterial& m) { return m.name == c.sky; });
        ASSERT_NE(sky, config->listSkybox.end());
        const glm::vec4 ground = GroundUnderSky(green, *sky);
        EXPECT_NEAR(luma(ground), luma(green), 0.03f) << "units keep their contrast with the ground";
        if (!c.night) {
            EXPECT_EQ(ground, green) << "a day sky leaves the ground as authored";
        } else {
            // The authored green exceeds its next channel by 0.75 - 0.45 = 0.30; the night ground
            // may keep less than 0.15 of that.
            EXPECT_LT(ground.g - std::max(ground.r, ground.b), 0.5f * (green.g - std::max(green.r, green.b)))
                << "the green glare is gone";
            // Blue to green starts at 0.4 / 0.75, about 0.53, and has to rise.
            EXPECT_GT(ground.b / ground.g, green.b / green.g) << "towards the sky's purple";
        }
    }
}

TEST(LevelSession, EndingPutsBackTheRecordInstalledBeforeIt) {
    Testing::MemoryServices services;
    DataConfigSO outer;
    // Installed before the session exists, so there is an earlier record to go back to. The checks
    // compare addresses, so an equal copy of the record would not pass.
    ScopedDataConfig installed{outer};
    {
        LevelSession session;
        Engine::World world;
        std::vector<std::string> errors;
        ASSERT_TRUE(LoadGameContent(world, KESTRUNE_CONTENT_DIR, session, errors)) << errors.front();
        EXPECT_EQ(DataConfigHolder::Installed(), &session.config);
    }
    EXPECT_EQ(DataConfigHolder::Installed(), &outer) << "not the record of a session that has ended";
}

TEST(Level, LevelNumbersCycleThroughTheTable) {
    LevelFixture f(33);  // a table of thirty: the third level
    EXPECT_EQ(f.session.levelName, "Level03");
    EXPECT_TRUE(f.initialised);
}

}  // namespace
}  // namespace Kestrune

namespace Kestrune {
namespace {

TEST(Level, TheNextLevelKeyReloadsTheGameplaySceneWithTheNextLevel) {
    Testing::MemoryServices services;
    // Declared outside the inner scope because the registered scene builder works on it for as
    // long as the world lives.
    LevelSession session;
    {
        Engine::World world;
        RegisterGameplayScene(world, KESTRUNE_CONTENT_DIR, session);
        SceneManager::OpenScene(SceneID::Gameplay);
        Engine::HeadlessRunner run(world, 1.0 / 30.0);
        run.Step(10);
        ASSERT_EQ(session.levelName, "Level01");
        world.input().FeedKeyDown(Engine::Key::N);
        // Thirty frames of 1/30 s give the reload one second to finish.
        run.Step(30);
        EXPECT_EQ(Profile::Level(), 2);
        EXPECT_EQ(session.levelName, "Level02");
        EXPECT_EQ(world.FindObjectsOfType<Level>().size(), 1u) << "the old level went with its scene";
        EXPECT_EQ(world.FindObjectsOfType<GameController>().size(), 1u);
        ASSERT_NE(GameController::Instance(), nullptr);
        EXPECT_EQ(GameController::Instance()->listEnemy.size(), 4u);  // Level02 places four enemies
    }
    LevelManager::Unload();
}

}  // namespace
}  // namespace Kestrune
