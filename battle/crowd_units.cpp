// Crowd figures for the units of a battle.
#include "battle/crowd_units.h"

#include <string>

#include "battle/enemy_index.h"
#include "battle/game_controller.h"
#include "battle/player_base.h"
#include "engine/game_object.h"
#include "engine/render/crowd_lod.h"
#include "engine/render/mesh_renderer.h"

namespace Kestrune {

namespace {

// The armies' colours for their counts: the player's blue, the enemy's orange (a pair that stays
// apart for red-green colour blindness).
constexpr glm::vec4 kSideColors[2] = {{0.25f, 0.45f, 0.95f, 1.0f}, {0.91f, 0.59f, 0.12f, 1.0f}};

}  // namespace

void AddCrowdLod(PlayerBase& unit) {
    Engine::GameObject& object = unit.gameObject();
    if (object.GetComponent<Engine::CrowdLod>() != nullptr) return;
    auto* crowd = object.AddComponent<Engine::CrowdLod>();
    const int side = unit.isBot ? 1 : 0;
    crowd->side = side;
    crowd->sideColor = kSideColors[side];
    crowd->SetKind(std::string(object.name()) + (unit.isBot ? "/enemy" : "/player"));
    if (Engine::WorldText* label = unit.healthText.Get()) crowd->bar = label->gameObject().parent();
    // Added to a live unit, it marked its parts when it was enabled, before it knew its bar.
    crowd->MarkParts();
}

void AddCrowdLods(Engine::World&) {
    GameController* controller = GameController::Instance();
    if (controller == nullptr) return;
    // Every unit joining a side notes a list change: with none since the last walk, none is new.
    static const GameController* walked = nullptr;
    static uint64_t version = ~0ull;
    if (walked == controller && version == EnemyIndex::listVersion()) return;
    walked = controller;
    version = EnemyIndex::listVersion();
    for (auto* list : {&controller->listPlayer, &controller->listEnemy}) {
        for (PlayerBase* unit : *list) {
            if (unit != nullptr) AddCrowdLod(*unit);
        }
    }
}

}  // namespace Kestrune
