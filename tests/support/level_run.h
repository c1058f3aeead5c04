// A level loaded and built as the gameplay scene builds it (the game's content, a level file from
// `folder`), with the real runner, steered through the pointer only. For end-to-end tests of a run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level_builder.h"
#include "battle/level_data.h"
#include "battle/level_start.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/ui_controller.h"
#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/level_manager.h"
#include "platform/random.h"
#include "platform/services.h"
#include "support/memory_services.h"

namespace Kestrune::Testing {

struct LevelRun {
    MemoryServices services;
    Platform::Random random;
    Platform::ScopedService<Platform::Random> installRandom{random};
    LevelSession session;
    // Loading the content installs the session's tuning record; the session ends with the test.
    const DataConfigSO* previousConfig = DataConfigHolder::Installed();
    Engine::World world;
    Engine::HeadlessRunner run{world, 1.0 / 60.0};
    GameController* controller = nullptr;
    Gameplay* gameplay = nullptr;
    Engine::GameObject* track = nullptr;
    std::vector<Engine::GameObject*> objects;  // the track's objects as built (collected cards leave it)

    LevelRun(std::string folder, std::string name, uint64_t seed) : random(seed) {
        world.scenes().Register("Gameplay", [this, folder, name](Engine::Scene&) {
            std::vector<std::string> errors;
            ASSERT_TRUE(LoadGameContent(world, KESTRUNE_CONTENT_DIR, session, errors)) << errors.front();
            auto data = LoadLevel(folder, name, errors);
            ASSERT_TRUE(data) << errors.front();
            Engine::GameObject* root = world.CreateObject("Gameplay");
            gameplay = root->AddComponent<Gameplay>();
            world.CreateObject("UiController", root)->AddComponent<UiController>();
            session.level = BuildLevel(world, *data, root);
            controller = world.CreateObject("GameController", root)->AddComponent<GameController>();
        });
        world.scenes().LoadAdditive("Gameplay");
        run.Step(2);
        track = world.Find("Track");
        for (size_t i = 0; track != nullptr && i < track->childCount(); ++i)
            objects.push_back(track->child(i));
    }
    ~LevelRun() {
        LevelManager::Unload();
        DataConfigHolder::Install(previousConfig);
    }

    PlayerController& runner() { return *PlayerController::Instance(); }
    float x() { return runner().transform().position().x; }
    float z() { return runner().transform().position().z; }
    template <class T>
    T* On(size_t object) {
        return objects.at(object)->GetComponentInChildren<T>(true);
    }
    // Holds the pointer `dx` pixels right of where the drag began until the runner passes `untilZ`.
    bool SteerUntil(float dx, float untilZ) {
        world.input().FeedPointerMove({270.0f + dx, 300.0f});
        return run.RunUntil([&] { return z() > untilZ || controller->currentState != GameState::Running; },
                            30.0);
    }
};

}  // namespace Kestrune::Testing
