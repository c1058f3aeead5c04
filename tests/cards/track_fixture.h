// A stretch of track for gate and obstacle tests: the shipped tuning record and break effect, the
// gameplay root the effects go under, and a runner (tag "Hand", a box and a kinematic body, as in
// the game) with a hand of real Card objects. Touch puts the runner into a volume and runs a frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/gameplay.h"
#include "battle/level_data.h"
#include "battle/player_controller.h"
#include "battle/unit_templates.h"
#include "cards/card.h"
#include "cards/track_builder.h"
#include "engine/headless_runner.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "model/data_config.h"
#include "platform/random.h"
#include "platform/services.h"
#include "support/memory_services.h"

namespace Kestrune::Testing {

struct TrackFixture {
    static constexpr glm::vec3 kAway{0.0f, 0.0f, -30.0f};  // where the runner waits, touching nothing

    MemoryServices services;
    Platform::Random random{11};
    Platform::ScopedService<Platform::Random> installRandom{random};
    Engine::World world;
    DataConfigSO holder;
    Engine::GameObject* gameplayRoot = nullptr;
    Engine::GameObject* track = nullptr;
    PlayerController* runner = nullptr;

    explicit TrackFixture(int cards) {
        std::vector<std::string> errors;
        auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors);
        EXPECT_TRUE(config.has_value()) << (errors.empty() ? "" : errors.front());
        if (config) holder.DataConfig = std::move(*config);
        EXPECT_NE(LoadTemplate(world, KESTRUNE_CONTENT_DIR, holder.DataConfig.effectDestroyObstacle, errors),
                  nullptr)
            << (errors.empty() ? "" : errors.front());
        Profile::Initialize();
        // The gameplay screen only as the effects' parent: switched off before it starts the framework.
        auto* gameplay = world.CreateObject("Gameplay")->AddComponent<Gameplay>();
        gameplay->SetEnabled(false);
        gameplayRoot = &gameplay->gameObject();
        track = world.CreateObject("Track");

        Engine::GameObject* body = world.CreateObject("Player");
        body->SetTag("Hand");
        body->transform().SetPosition(kAway);
        auto* box = body->AddComponent<Engine::BoxCollider>();
        box->SetSize({1.0f, 1.8f, 0.8f});
        box->SetCenter({0.0f, 0.9f, 0.0f});
        body->AddComponent<Engine::RigidBody>()->isKinematic = true;
        for (int i = 0; i < cards; ++i) {
            auto* card = world.CreateObject("HandCard" + std::to_string(i), body)->AddComponent<Card>();
            card->cardType = CardType::Sword;
            card->isCollect = true;
        }
        Engine::GameObject* tpl = world.CreateTemplate("hand_card");
        tpl->AddComponent<Card>();
        runner = body->AddComponent<PlayerController>();
        runner->dataConfig = &holder;
        runner->cardTemplate = tpl;
        world.Frame(0.02);  // the runner's Start takes the cards below it into the hand
    }

    Engine::GameObject* Build(const TrackObject& o) { return BuildTrackObject(world, track, o); }

    // Puts the runner's box over the centre of `volume` (where it is now) and runs one frame.
    void Touch(const Engine::Collider& volume) { Place(volume.transform().TransformPoint(volume.center())); }
    void Place(const glm::vec3& centre) {
        runner->transform().SetPosition(centre - glm::vec3(0.0f, 0.9f, 0.0f));
        world.Frame(0.02);
    }
    void Leave() {
        runner->transform().SetPosition(kAway);
        world.Frame(0.02);
    }
    int Plays(std::string_view clip) const { return services.Plays(clip); }
    size_t HandSize() const { return runner->listCard.size(); }
    // Break effects made so far (they are the gameplay root's only children here).
    size_t Effects() const { return gameplayRoot->childCount(); }
};

}  // namespace Kestrune::Testing
