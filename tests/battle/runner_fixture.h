// A runner built as a level builds it (model, hand holder in the camera's frame, hand-card
// template), a GameController, the in-memory services, a scripted random service and an empty
// tuning record; frames of 0.02 s.
#pragma once

#include "battle/camera_controller.h"
#include "battle/game_controller.h"
#include "battle/level_data.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/runner_builder.h"
#include "cards/card.h"
#include "engine/headless_runner.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "platform/random.h"
#include "platform/services.h"
#include "support/memory_services.h"

namespace Kestrune::Testing {

inline PlayerBase* const kPlaceholderUnit = reinterpret_cast<PlayerBase*>(0x1);

struct RunnerFixture {
    MemoryServices services;
    Platform::Random random{7};
    Platform::ScopedService<Platform::Random> installRandom{random};
    // The runner keeps the installed tuning record: one that lives as long as the fixture.
    DataConfigSO config;
    ScopedDataConfig installConfig{config};
    Engine::World world;
    Engine::HeadlessRunner run{world, 0.02};
    Engine::GameObject* root = nullptr;
    Engine::GameObject* cameraObject = nullptr;
    GameController* controller = nullptr;
    PlayerController* runner = nullptr;

    explicit RunnerFixture(int level = 1) {
        Profile::SetLevel(level);
        root = world.CreateObject("Level");
        cameraObject = world.CreateObject("Main Camera", root);
        cameraObject->transform().SetPosition({0, 7, -8});
        auto* cam = cameraObject->AddComponent<Engine::Camera>();
        cameraObject->AddComponent<CameraController>()->cam = cam;
        LevelData data;
        data.track.length = 30.0f;
        runner = BuildRunner(world, root, cameraObject, data);
        controller = world.CreateObject("GameController")->AddComponent<GameController>();
        // Both sides hold a unit, so the end checks of the strategy view and combat stay quiet;
        // only the lists' emptiness is read here.
        controller->listPlayer.push_back(kPlaceholderUnit);
        controller->listEnemy.push_back(kPlaceholderUnit);
        run.Step(1);
    }
    ~RunnerFixture() {
        controller->listPlayer.clear();
        controller->listEnemy.clear();
    }

    Engine::Input& input() { return world.input(); }
    glm::vec3 position() const { return runner->transform().position(); }
    // The anchor of the fan in the holder's space.
    glm::vec3 anchor() const { return runner->cardFirstPos->transform().localPosition(); }
};

}  // namespace Kestrune::Testing
