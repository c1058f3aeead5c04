// The crowd battle scene: the game's templates, two blocks, the battle camera.
#include "player/crowd_battle.h"

#include <cmath>
#include <string>
#include <vector>

#include "battle/bullet.h"
#include "battle/crowd_units.h"
#include "battle/enemy_index.h"
#include "battle/game_controller.h"
#include "battle/player_base.h"
#include "battle/unit_templates.h"
#include "engine/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/world.h"
#include "model/data_config.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"

namespace Kestrune::Player {

namespace {

constexpr double kFrame = 0.02;   // seconds: one physics step per frame
constexpr float kSpacing = 1.5f;  // world units between neighbours in a block
// Kinds per side, one in ten of each: seven melee, three shooting (as BM_CombatFrame).
constexpr const char* kKinds[] = {"human", "dino",   "zombie", "fox",   "golem",
                                  "horse", "turtle", "archer", "rifle", "cannon"};

}  // namespace

// Members are destroyed in reverse order, so the world goes first, while the data config and the
// random source are still installed for its objects. Keep holder before installed and random
// before installRandom: each scoped install refers to the member above it.
struct CrowdBattle::State {
    Platform::Random random{11};
    Platform::ScopedService<Platform::Random> installRandom{random};
    DataConfigSO holder;
    std::unique_ptr<ScopedDataConfig> installed;
    Platform::Log::Sink previousSink;
    Engine::World world;
    GameController* controller = nullptr;
};

CrowdBattle::CrowdBattle(int perSide, int fightFrames) : state_(std::make_unique<State>()) {
    State& s = *state_;
    // Crowded hit volumes write an error line at every meeting with an "Enemy": not printed.
    s.previousSink = Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    std::vector<std::string> errors;
    if (auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors)) s.holder.DataConfig = std::move(*config);
    s.installed = std::make_unique<ScopedDataConfig>(s.holder);
    Engine::World& world = s.world;
    world.Get<Engine::RenderAssets>().LoadFont(KESTRUNE_CONTENT_DIR);
    // Ten kinds on two sides make twenty templates, named like units/human_player and
    // units/human_enemy. The placing loop below builds its names the same way, so a kind added to
    // kKinds is loaded here before it can be picked.
    for (const char* kind : kKinds) {
        for (const char* side : {"_player", "_enemy"})
            LoadTemplate(world, KESTRUNE_CONTENT_DIR, std::string("units/") + kind + side, errors);
    }
    for (const char* e : {"effects/hit", "effects/hit2", "effects/enemy_dead"})
        LoadTemplate(world, KESTRUNE_CONTENT_DIR, e, errors);
    LoadBulletTemplates(world, KESTRUNE_CONTENT_DIR, errors);
    Engine::GameObject* root = world.CreateObject("Gameplay");
    s.controller = world.CreateObject("GameController", root)->AddComponent<GameController>();
    s.controller->SetEnabled(false);  // no win or lose check: the battle just goes on
    world.CreateObject("BulletPool", root)->AddComponent<BulletPool>();

    // Over the middle of the player's block, as the strategy view stands over the player's side.
    const int columns = static_cast<int>(std::ceil(std::sqrt(perSide * 2.0)));
    // The division rounds the row count up, and perSide must be at least 1 for it. With 100 units
    // a side, sqrt(200) rounds up to 15 columns, 114 / 15 gives 7 rows and a depth of 10.5, so the
    // camera stands at z = -5.25.
    const float blockDepth = static_cast<float>((perSide + columns - 1) / columns) * kSpacing;
    Engine::GameObject* camera = world.CreateObject("Camera");
    camera->transform().SetPosition({0.0f, 10.0f, -0.5f * blockDepth});
    camera->transform().SetEulerAngles({36.0f, 0.0f, 0.0f});
    camera->AddComponent<Engine::Camera>();
    world.CreateObject("Sun")->AddComponent<Engine::DirectionalLight>()->transform().SetEulerAngles(
        {50, 30, 0});
    world.CreateObject("Ground")
        ->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveMesh::Plane,
                                             Engine::Material::Create("Ground", {0.45f, 0.62f, 0.35f, 1}))
        ->transform()
        .SetLocalScale({40, 1, 40});

    // Side 0 is the player's block, on negative z and facing +z. Side 1 mirrors it on positive z,
    // turned by 180 degrees so that the two fronts look at each other.
    for (int side = 0; side < 2; ++side) {
        const bool enemy = side == 1;
        for (int i = 0; i < perSide; ++i) {
            const int row = i / columns, column = i % columns;
            // With 15 columns x runs from -11.25 to 9.75: the block spreads around 0, half a
            // spacing to the left of exact centre.
            const float x = (static_cast<float>(column) - columns / 2.0f) * kSpacing;
            // Row 0 stands 1 unit from z = 0, which leaves 2 units between the two fronts; each
            // further row is 1.5 units farther back.
            const float depth = 1.0f + static_cast<float>(row) * kSpacing;
            // The argument of Pick must stay equal to the length of kKinds. The draw comes from
            // the seeded source, one per unit, so changing the order of placing changes which kind
            // stands where.
            const std::string name =
                std::string("units/") + kKinds[s.random.Pick(10)] + (enemy ? "_enemy" : "_player");
            Engine::GameObject* unit = world.Instantiate(
                *world.FindTemplate(name), nullptr, glm::vec3(x, 0.0f, enemy ? depth : -depth),
                Engine::EulerDegrees(0.0f, enemy ? 180.0f : 0.0f, 0.0f));
            unit->GetComponent<PlayerBase>()->ShowStats();
        }
    }
    AddCrowdLods(world);
    // Combat starts only once both blocks stand, and no frame has run before this. A fightFrames
    // of 50 is therefore the battle's first simulated second.
    s.controller->currentState = GameState::Combat;
    for (int i = 0; i < fightFrames; ++i)
        world.Frame(kFrame);
}

// The body runs before state_ is released: the index is emptied while the units still exist, and
// the earlier log sink is back before the world is torn down.
CrowdBattle::~CrowdBattle() {
    EnemyIndex::ForgetAll();
    Platform::Log::SetSink(state_->previousSink);
}

Engine::World& CrowdBattle::world() {
    return state_->world;
}

void CrowdBattle::Step() {
    state_->world.Frame(kFrame);
}

// Counts membership of the controller's two lists, not health, so a unit stops counting when it
// leaves its side's list.
int CrowdBattle::alive() const {
    return static_cast<int>(state_->controller->listPlayer.size() + state_->controller->listEnemy.size());
}

}  // namespace Kestrune::Player
