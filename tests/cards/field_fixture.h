// A battlefield for card tests: the shipped tuning record and templates, a level root, the battle
// controller with its side lists, a runner (for its counters and the drop marker), the magic
// circle and a held card. Units are made from the real templates and put into the circle through
// its trigger handler, in the order a test needs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game_controller.h"
#include "battle/level.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/ui_controller.h"
#include "battle/unit_templates.h"
#include "cards/card.h"
#include "cards/magic_circle.h"
#include "cards/magic_circle_builder.h"
#include "cards/unit_changes.h"
#include "engine/headless_runner.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "model/data_config.h"
#include "platform/random.h"
#include "support/memory_services.h"

namespace Kestrune::Testing {

class FieldTest : public ::testing::Test {
protected:
    FieldTest() {
        std::vector<std::string> errors;
        auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors);
        EXPECT_TRUE(config.has_value()) << (errors.empty() ? "" : errors.front());
        if (config) holder.DataConfig = std::move(*config);
        EXPECT_TRUE(LoadGameTemplates(world, KESTRUNE_CONTENT_DIR, holder.DataConfig, errors))
            << (errors.empty() ? "" : errors.front());
        Profile::Initialize();

        level = world.CreateObject("Level")->AddComponent<Level>();
        controller = world.CreateObject("GameController")->AddComponent<GameController>();
        ui = world.CreateObject("UiController")->AddComponent<UiController>();
        runner = world.CreateObject("Runner")->AddComponent<PlayerController>();
        runner->dataConfig = &holder;
        marker = world.CreateObject("DragToUnit");
        marker->SetActive(false);
        runner->dragToUnit = marker;
        circle = BuildMagicCircle(world);
        card = world.CreateObject("Card")->AddComponent<Card>();
        circle->currentCard = card;
        circle->gameObject().SetActive(true);
    }

    // A unit of the shipped template of `kind` for a side, under the level root.
    PlayerBase* Unit(TypeChar kind, bool bot, glm::vec3 position) {
        PlayerBase* u = UnitChanges::CreateUnit(kind, bot, position, glm::quat(1, 0, 0, 0));
        EXPECT_NE(u, nullptr);
        UnitChanges::PlaceUnderLevel(u->gameObject());
        return u;
    }
    PlayerBase* Base(bool bot, glm::vec3 position, TypeChar kind = TypeChar::Human) {
        PlayerBase* u = Unit(kind, bot, position);
        u->isBase = true;
        u->adj.clear();
        return u;
    }
    // A member standing on the next cell of its base.
    PlayerBase* Member(PlayerBase& base) {
        const glm::ivec2 cell = FormationCell(static_cast<int>(base.adj.size()));
        PlayerBase* m =
            Unit(base.typeChar, base.isBot, base.transform().position() + glm::vec3(cell.x, 0, cell.y));
        base.adj.emplace_back(m);
        m->basePlayer = &base;
        return m;
    }
    void Enter(PlayerBase* u) { circle->OnTriggerEnter(*UnitChanges::Capsule(*u)); }
    // Holds the card over the units (in this order of entry) and lets it go; then lets every
    // tween and timed call of the release finish.
    void Release(CardType type, float amount, std::vector<PlayerBase*> units) {
        card->cardType = type;
        card->amount = amount;
        for (PlayerBase* u : units)
            Enter(u);
        circle->Release();
        Settle();
    }
    void Settle(double seconds = 3.0) { steps.RunFor(seconds); }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& p : services.audio.plays())
            out.push_back(p.clip);
        return out;
    }
    int Plays(std::string_view clip) const { return services.Plays(clip); }
    // The units of the level that are switched on, of a kind.
    std::vector<PlayerBase*> Active(TypeChar kind) const {
        std::vector<PlayerBase*> out;
        for (PlayerBase* u : world.FindObjectsOfType<PlayerBase>()) {
            if (u->typeChar == kind) out.push_back(u);
        }
        return out;
    }
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
    static glm::vec3 Flat(const PlayerBase* u) {
        const glm::vec3 p = u->transform().position();
        return {p.x, 0.0f, p.z};
    }

    MemoryServices services;
    Platform::Random random{11};
    Platform::ScopedService<Platform::Random> installRandom{random};
    DataConfigSO holder;
    ScopedDataConfig installed{holder};
    Engine::World world;
    Engine::HeadlessRunner steps{world, 1.0 / 60.0};
    Level* level = nullptr;
    GameController* controller = nullptr;
    UiController* ui = nullptr;
    PlayerController* runner = nullptr;
    Engine::GameObject* marker = nullptr;
    MagicCircle* circle = nullptr;
    Card* card = nullptr;
};

}  // namespace Kestrune::Testing
