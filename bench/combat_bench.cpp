// The whole combat frame of a battle: one World::Frame of 0.02 s (one physics step: every unit's
// FixedUpdate with its nearest-enemy search, bullets flying, physics with the trigger events,
// then Update with the shooters' fire, tweens of the melee hits and flashes, animators, effects).
// N against N units with the stats of the shipped unit files (seven melee kinds, three shooting
// kinds, drawn at random), as combat bodies (see BuildCombatBody), in two blocks whose fronts meet.
// BM_CombatFrameLiteral measures the same frames with the nearest enemy found by the walk over the
// whole opposing list, for the comparison; BM_BattleFrameOutsideCombat the same units standing;
// BM_CombatFrameModels the battle with the shipped models; BM_NearestEnemy the search alone.
#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/bullet.h"
#include "battle/enemy_index.h"
#include "battle/game_controller.h"
#include "battle/player_base.h"
#include "battle/unit_templates.h"
#include "engine/animation/animator.h"
#include "engine/content/content_reader.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "model/data_config.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"

namespace {

using namespace Kestrune;
using Engine::GameObject;

constexpr double kFrame = 0.02;   // seconds: one physics step per frame
constexpr float kSpacing = 1.5f;  // world units between neighbours in a block
// 3 s of battle before measuring: the first shots have run their life time, so the bullet pool
// has stopped growing, the front lines fight and the back ranks walk up. The warm-up always
// searches with the grid (both searches give the same battle, see find_enemy_diff_test.cpp), so
// the walk's benchmark measures the very same frames without waiting minutes to reach them.
constexpr int kWarmUpFrames = 150;

// Kinds per side, one in ten of each: seven melee, three shooting.
constexpr const char* kKinds[] = {"human", "dino",   "zombie", "fox",   "golem",
                                  "horse", "turtle", "archer", "rifle", "cannon"};

double ResidentMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    }
    return 0.0;
}

// A unit as combat sees it, with the stats of the shipped unit file of its kind: the hit volume
// and body, PlayerBase, a body animator with the four states (empty clips), a bow animator for the
// archers, a muzzle, one body renderer and the health label. The shipped models add tens of
// animated parts per unit, which the engine poses and dispatches whatever combat does; their
// frame is BM_CombatFrameModels.
GameObject* BuildCombatBody(Engine::World& world, const std::string& name, std::vector<std::string>& errors) {
    const std::string file = name + ".json";
    const auto json = Engine::ReadContentJson(std::string(KESTRUNE_CONTENT_DIR) + "/" + file, file, errors);
    if (!json) return nullptr;
    const auto unit = ReadUnitFile(file, name, *json, errors);
    if (!unit) return nullptr;
    auto states = [](std::initializer_list<const char*> names, const char* oneShot, const char* next) {
        auto c = std::make_shared<Engine::AnimatorController>();
        for (const char* n : names) {
            Engine::AnimatorState s;
            s.name = n;
            s.clip.loop = std::string(n) != oneShot;
            s.clip.length = 0.45f;
            if (!s.clip.loop) s.next = next;
            c->states.push_back(s);
        }
        c->entryState = *names.begin();
        return c;
    };
    static const auto body = states({"Idle", "Run", "Attack", "Dead"}, "Attack", "Idle");
    static const auto bow = states({"None", "bow_fire"}, "bow_fire", "None");
    GameObject* root = world.CreateTemplate(name);
    root->SetTag(unit->isBot ? "Enemy" : "Player");
    auto* capsule = root->AddComponent<Engine::CapsuleCollider>(0.45f, 1.7f);
    capsule->SetCenter({0.0f, 0.85f, 0.0f});
    capsule->SetTrigger(true);
    auto* rb = root->AddComponent<Engine::RigidBody>();
    GameObject* model = world.CreateObject("Model", root);
    auto* renderer = model->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveMesh::Cube);
    GameObject* muzzle = world.CreateObject("Muzzle", root);
    muzzle->transform().SetLocalPosition({0.0f, 1.2f, 0.5f});
    GameObject* bar = world.CreateObject("HealthBar", root);
    auto* text = world.CreateObject("Text", bar)->AddComponent<Engine::WorldText>();
    auto* p = root->AddComponent<PlayerBase>();
    p->typeChar = unit->typeChar;
    p->isBot = unit->isBot;
    p->atkBase = unit->atkBase;
    p->hpBase = unit->hpBase;
    p->speed = unit->speed;
    p->attackCoolDown = unit->attackCoolDown;
    p->attackRange = unit->attackRange;
    p->isRanged = unit->isRanged;
    p->rb = rb;
    p->anim = model->AddComponent<Engine::Animator>(body);
    if (HasBowAnimation(unit->typeChar)) p->animBow = muzzle->AddComponent<Engine::Animator>(bow);
    p->firePos = muzzle;
    p->renderer = renderer;
    p->holdMaterial = Engine::Material::Create(name + "/hold", unit->holdColor);
    p->healthText = text;
    return root;
}

struct Battle {
    Platform::Random random{11};
    Platform::ScopedService<Platform::Random> installRandom{random};
    DataConfigSO holder;
    std::unique_ptr<ScopedDataConfig> installed;
    Platform::Log::Sink previousSink;
    long logLines = 0;
    Engine::World world;
    GameController* controller = nullptr;

    explicit Battle(int perSide, bool models = false) {
        // The hit volumes of crowded units meet all the time and every meeting with an "Enemy"
        // writes an error line: counted here, not printed.
        previousSink = Platform::Log::SetSink([this](Platform::LogLevel, std::string_view) { ++logLines; });
        std::vector<std::string> errors;
        auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors);
        if (config) holder.DataConfig = std::move(*config);
        installed = std::make_unique<ScopedDataConfig>(holder);
        for (const char* kind : kKinds) {
            for (const char* side : {"_player", "_enemy"}) {
                const std::string name = std::string("units/") + kind + side;
                if (models)
                    LoadTemplate(world, KESTRUNE_CONTENT_DIR, name, errors);
                else
                    BuildCombatBody(world, name, errors);
            }
        }
        for (const char* e : {"effects/hit", "effects/hit2", "effects/enemy_dead"})
            LoadTemplate(world, KESTRUNE_CONTENT_DIR, e, errors);
        LoadBulletTemplates(world, KESTRUNE_CONTENT_DIR, errors);
        GameObject* root = world.CreateObject("Gameplay");
        controller = world.CreateObject("GameController", root)->AddComponent<GameController>();
        controller->SetEnabled(false);  // no win or lose check: the battle just goes on
        world.CreateObject("BulletPool", root)->AddComponent<BulletPool>();
        // The units stand at the scene's root, as the bodies of BM_PhysicsStep do: a body under a
        // parent costs the physics step a matrix inverse per move (see the report of this file's
        // commit); BM_CombatFrameModels places them under the level as the game does.
        GameObject* field = models ? world.CreateObject("Field", root) : nullptr;

        const int columns = static_cast<int>(std::ceil(std::sqrt(perSide * 2.0)));
        for (int side = 0; side < 2; ++side) {
            const bool enemy = side == 1;
            for (int i = 0; i < perSide; ++i) {
                const int row = i / columns, column = i % columns;
                const float x = (static_cast<float>(column) - columns / 2.0f) * kSpacing;
                const float depth = 1.0f + static_cast<float>(row) * kSpacing;
                const glm::vec3 at(x, 0.0f, enemy ? depth : -depth);
                const std::string name =
                    std::string("units/") + kKinds[random.Pick(10)] + (enemy ? "_enemy" : "_player");
                GameObject* unit = world.Instantiate(*world.FindTemplate(name), field, at,
                                                     Engine::EulerDegrees(0.0f, enemy ? 180.0f : 0.0f, 0.0f));
                unit->GetComponent<PlayerBase>()->ShowStats();
            }
        }
        controller->currentState = GameState::Combat;
    }
    ~Battle() {
        EnemyIndex::SetLiteralWalk(false);
        EnemyIndex::ForgetAll();
        Platform::Log::SetSink(previousSink);
    }

    void Run(benchmark::State& state, bool literalWalk = false) {
        for (int i = 0; i < kWarmUpFrames; ++i)
            world.Frame(kFrame);
        EnemyIndex::SetLiteralWalk(literalWalk);
        const size_t players = controller->listPlayer.size(), enemies = controller->listEnemy.size();
        for (auto _ : state)
            world.Frame(kFrame);
        state.counters["alive_start"] = static_cast<double>(players + enemies);
        state.counters["alive_end"] =
            static_cast<double>(controller->listPlayer.size() + controller->listEnemy.size());
        state.counters["bullets"] = static_cast<double>(BulletPool::Instance()->bulletPool.countCreated());
        state.counters["log_lines"] = static_cast<double>(logLines);
        state.counters["rss_MB"] = ResidentMegabytes("VmRSS:");
        state.counters["peak_MB"] = ResidentMegabytes("VmHWM:");
    }
};

// The same frames for the grid and the walk (a frame of the walk at 10,000 takes seconds).
constexpr int kMeasuredFrames = 20;

void BM_CombatFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    battle.Run(state);
}
BENCHMARK(BM_CombatFrame)->Arg(2000)->Arg(10000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

void BM_CombatFrameLiteral(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    battle.Run(state, true);
}
BENCHMARK(BM_CombatFrameLiteral)->Arg(10000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

// The same units standing outside combat (the phase is Strategy): what the engine's frame costs
// for them (dispatch, physics, animators) before any combat work.
void BM_BattleFrameOutsideCombat(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    battle.controller->currentState = GameState::Strategy;
    battle.Run(state);
}
BENCHMARK(BM_BattleFrameOutsideCombat)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// The enemy side's positions as nanoflann reads them: the peer of the cold search.
struct PointCloud {
    std::vector<glm::vec3> points;
    size_t kdtree_get_point_count() const { return points.size(); }
    float kdtree_get_pt(size_t i, size_t axis) const { return points[i][static_cast<int>(axis)]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};
using KdTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, PointCloud>, PointCloud, 3>;

// One nearest-enemy search per player unit against the enemy side, in the battle's opening
// layout: the grid (hint: none, or the distance found before) and the walk. Modes 4 and 5 are a
// whole cold step (the first of a fight): a k-d tree (nanoflann) built from the enemy positions
// and asked for every player unit, against the grid built and asked with no hint.
void BM_NearestEnemy(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    // 0 grid without hint, 1 grid with the last distance, 2 walk, 3 grid with the last unit found,
    // 4 k-d tree built and searched, 5 grid built and searched without hint
    const int mode = static_cast<int>(state.range(1));
    const std::vector<PlayerBase*>& enemies = battle.controller->listEnemy;
    EnemyIndex index;
    index.Build(enemies);
    std::vector<glm::vec3> from;
    std::vector<NearestEnemy> hints;
    for (PlayerBase* p : battle.controller->listPlayer) {
        from.push_back(p->transform().position());
        hints.push_back(index.Find(from.back(), 0.0f));
    }
    PointCloud cloud;
    for (auto _ : state) {
        if (mode == 4) {
            cloud.points.clear();
            for (PlayerBase* e : enemies)
                cloud.points.push_back(e->transform().position());
            KdTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
            for (const glm::vec3& f : from) {
                uint32_t at = 0;
                float square = 0.0f;
                tree.knnSearch(&f.x, 1, &at, &square);
                benchmark::DoNotOptimize(at);
            }
            continue;
        }
        if (mode == 5) index.Build(enemies);
        for (size_t i = 0; i < from.size(); ++i) {
            NearestEnemy n = mode == 2   ? FindNearestByWalk(enemies, from[i])
                             : mode == 3 ? index.Find(from[i], 0.0f, hints[i].unit, hints[i].place)
                                         : index.Find(from[i], mode == 1 ? hints[i].distance : 0.0f);
            benchmark::DoNotOptimize(n);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_NearestEnemy)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({2000, 3})
    ->Args({2000, 2})
    ->Args({2000, 4})
    ->Args({2000, 5})
    ->Args({10000, 0})
    ->Args({10000, 4})
    ->Args({10000, 5})
    ->Unit(benchmark::kMicrosecond);

// The frames that used to spike: the first combat frame after the hand is played (every unit
// searches with no answer of its own yet, every body starts moving) and the frame after a card
// made 300 units in the fight (each new unit searches cold). One frame each, timed once, after
// 3 s of the units standing (or fighting, for the card) as in BM_CombatFrame.
void BM_CombatFirstFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    const bool card = state.range(1) == 1;
    battle.controller->currentState = card ? GameState::Combat : GameState::Strategy;
    for (int i = 0; i < kWarmUpFrames; ++i)
        battle.world.Frame(kFrame);
    if (card) {
        // 300 new player units behind the player's block, as a card's circle makes them.
        Engine::GameObject* kind = battle.world.FindTemplate("units/human_player");
        float back = 0.0f;
        for (PlayerBase* p : battle.controller->listPlayer)
            back = std::min(back, p->transform().position().z - kSpacing);
        for (int i = 0; i < 300; ++i) {
            const glm::vec3 at((static_cast<float>(i % 30) - 15.0f) * kSpacing, 0.0f,
                               back - static_cast<float>(i / 30) * kSpacing);
            battle.world.Instantiate(*kind, nullptr, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                ->GetComponent<PlayerBase>()
                ->ShowStats();
        }
    }
    battle.controller->currentState = GameState::Combat;
    for (auto _ : state)
        battle.world.Frame(kFrame);
    state.counters["peak_MB"] = ResidentMegabytes("VmHWM:");
}
BENCHMARK(BM_CombatFirstFrame)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same battle with the shipped unit models (tens of animated parts per unit).
void BM_CombatFrameModels(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), true);
    battle.Run(state);
}
BENCHMARK(BM_CombatFrameModels)->Arg(2000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
