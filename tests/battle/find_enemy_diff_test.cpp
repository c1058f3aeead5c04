// The nearest-enemy grid against the walk over the whole list, over random battles on a lattice
// (so that equal distances, shared positions and the 1000 limit all occur), and whole battles run
// once with the walk and once with the grid, and once with each physics broad phase, which must
// play out identically: the same target for every unit at every step, the same health.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/bullet.h"
#include "battle/enemy_index.h"
#include "battle/game_controller.h"
#include "battle/player_base.h"
#include "battle/unit_templates.h"
#include "engine/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/memory_services.h"

namespace Kestrune {
namespace {

using Engine::GameObject;

TEST(FindEnemyDiff, TheGridFindsTheUnitTheWalkFindsTiesIncluded) {
    Engine::World world;
    Platform::Random rng(2024);
    EnemyIndex index;
    // A unit on no list, close to every query: as a last unit it must bound nothing.
    PlayerBase* stranger = world.CreateObject("stranger")->AddComponent<PlayerBase>();
    int queries = 0, ties = 0, none = 0;
    for (int battle = 0; battle < 80; ++battle) {
        SCOPED_TRACE(battle);
        const float spans[] = {3.0f, 12.0f, 60.0f, 400.0f};
        const float span = spans[rng.Pick(4)];
        const float step = rng.Pick(2) == 0 ? 0.5f : 1.0f;  // lattice spacing: exact distances repeat
        auto lattice = [&](float s) { return std::round(rng.Range(-s, s) / step) * step; };
        const int count = rng.Pick(4) == 0 ? 1 + rng.Pick(3) : 1 + rng.Pick(300);  // a lone unit or a crowd
        std::vector<PlayerBase*> list;
        std::vector<GameObject*> made;
        for (int i = 0; i < count; ++i) {
            GameObject* go = world.CreateObject("unit");
            glm::vec3 at(lattice(span), rng.Pick(4) == 0 ? lattice(2.0f) : 0.0f, lattice(span));
            if (rng.Pick(40) == 0) at.x += rng.Pick(2) == 0 ? 1500.0f : -990.0f;  // beyond or near the limit
            go->transform().SetPosition(at);
            list.push_back(go->AddComponent<PlayerBase>());
            made.push_back(go);
        }
        if (rng.Pick(10) == 0) list.insert(list.begin() + rng.Pick(count), nullptr);  // a hole is skipped
        index.Build(list);
        for (int q = 0; q < 150; ++q) {
            glm::vec3 from(lattice(span * 1.5f), rng.Pick(3) == 0 ? lattice(1.0f) : 0.0f,
                           lattice(span * 1.5f));
            if (q % 25 == 0) from.z += 1200.0f;  // everything beyond 1000 for some
            const NearestEnemy walk = FindNearestByWalk(list, from);
            const float hints[] = {0.0f,
                                   -1.0f,
                                   walk.distance,
                                   walk.distance * 0.5f,
                                   walk.distance * 3.0f + 7.0f,
                                   0.001f,
                                   5000.0f,
                                   std::numeric_limits<float>::quiet_NaN()};
            // The unit found last time, at its place, a few places on (as when units ahead of
            // it have left the list since), far beyond, or one that is not listed, as a second
            // hint.
            const uint32_t place = static_cast<uint32_t>(rng.Pick(static_cast<int>(list.size())));
            const PlayerBase* lasts[] = {nullptr, list[place], list[place], list[place], walk.unit, stranger};
            const uint32_t places[] = {
                0, place, place + 1 + static_cast<uint32_t>(rng.Pick(8)), place + 100, walk.place, place};
            constexpr int kLasts = static_cast<int>(std::size(lasts));
            for (int h = 0; h < 8 * kLasts; ++h) {
                const float hint = hints[h % 8];
                const NearestEnemy grid = index.Find(from, hint, lasts[h / 8], places[h / 8]);
                ASSERT_EQ(grid.unit, walk.unit)
                    << "from (" << from.x << ", " << from.y << ", " << from.z << ") hint " << hint;
                if (walk.unit != nullptr) {
                    ASSERT_EQ(grid.place, walk.place);
                    ASSERT_EQ(grid.distance, walk.distance);
                    ASSERT_EQ(grid.position, walk.unit->transform().position());
                }
            }
            ++queries;
            none += walk.unit == nullptr;
            // How often the answer was decided by list order among equal distances.
            int equal = 0;
            for (PlayerBase* u : list) {
                if (u != nullptr && walk.unit != nullptr &&
                    UnitDistance(from, u->transform().position()) == walk.distance)
                    ++equal;
            }
            ties += equal > 1;
        }
        for (GameObject* go : made)
            world.Destroy(go);
        world.Frame(0.0);
    }
    // The random battles did exercise the cases that matter.
    EXPECT_GT(ties, queries / 20);
    EXPECT_GT(none, 0);
}

// The shape of a big battle: a wide block whose front rows are piled up (many units on one spot,
// many on one cell), queried from far behind the front, from inside the pile and from beside the
// block, with and without the last unit found. The cells are a fraction of a point's share of the
// ground, so a far query searches a band of rows a cell deep; the answer must still be the walk's.
TEST(FindEnemyDiff, AFarQueryOverAPiledFrontFindsTheWalksUnit) {
    Engine::World world;
    Platform::Random rng(77);
    struct Case {
        int columns, rows;
        float spacing;  // world units between neighbours of the block
        int pile;       // units stacked on each front spot
    };
    const Case cases[] = {{60, 20, 1.5f, 1}, {40, 10, 1.5f, 6}, {25, 40, 0.5f, 3}, {90, 4, 3.0f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns * 1000 + c.pile);
        std::vector<PlayerBase*> list;
        std::vector<GameObject*> made;
        auto add = [&](glm::vec3 at) {
            GameObject* go = world.CreateObject("unit");
            go->transform().SetPosition(at);
            list.push_back(go->AddComponent<PlayerBase>());
            made.push_back(go);
        };
        for (int row = 0; row < c.rows; ++row) {
            for (int column = 0; column < c.columns; ++column) {
                const glm::vec3 at((static_cast<float>(column) - c.columns / 2.0f) * c.spacing, 0.0f,
                                   1.0f + static_cast<float>(row) * c.spacing);
                const int copies = row == 0 ? c.pile : 1;
                for (int k = 0; k < copies; ++k)
                    add(at);
            }
        }
        EnemyIndex index;
        index.Build(list);
        const float width = c.columns * c.spacing;
        for (int q = 0; q < 400; ++q) {
            glm::vec3 from;
            switch (q % 4) {
                case 0:
                    from = {rng.Range(-width, width), 0.0f, -rng.Range(5.0f, 120.0f)};
                    break;  // far behind
                case 1:
                    from = {rng.Range(-width / 2, width / 2), 0.0f, rng.Range(0.5f, 1.5f)};
                    break;  // the pile
                case 2:
                    from = {width * rng.Range(0.6f, 2.0f), 0.0f, rng.Range(-20.0f, 20.0f)};
                    break;  // beside
                default:
                    from = {std::round(rng.Range(-width, width)), 0.0f, -std::round(rng.Range(1.0f, 60.0f))};
            }
            const NearestEnemy walk = FindNearestByWalk(list, from);
            ASSERT_NE(walk.unit, nullptr);
            // Without a hint, with the walk's own unit, and with some other unit as the last one.
            const uint32_t other = static_cast<uint32_t>(rng.Pick(static_cast<int>(list.size())));
            const PlayerBase* lasts[] = {nullptr, walk.unit, list[other]};
            const uint32_t places[] = {0, walk.place, other};
            for (int h = 0; h < 3; ++h) {
                const NearestEnemy grid =
                    index.Find(from, h == 0 ? 0.0f : walk.distance, lasts[h], places[h]);
                ASSERT_EQ(grid.unit, walk.unit) << "from (" << from.x << ", " << from.z << ") hint " << h;
                ASSERT_EQ(grid.place, walk.place);
                ASSERT_EQ(grid.distance, walk.distance);
            }
        }
        for (GameObject* go : made)
            world.Destroy(go);
        world.Frame(0.0);
    }
}

// A search without a hint starts from the first ring of cells around the unit that holds a
// point. Two small camps far apart leave wide empty ground between them, more rings than that
// search looks through, so a query from the middle widens from the camps' bounds instead; a query
// inside a camp, beside it and far beyond the limit must all still give the walk's unit.
TEST(FindEnemyDiff, AColdSearchOverWideEmptyGroundFindsTheWalksUnit) {
    Engine::World world;
    Platform::Random rng(5);
    std::vector<PlayerBase*> list;
    for (int camp = 0; camp < 2; ++camp) {
        for (int i = 0; i < 40; ++i) {
            GameObject* go = world.CreateObject("unit");
            const float x = (camp == 0 ? -400.0f : 400.0f) + static_cast<float>(i % 8);
            go->transform().SetPosition({x, 0.0f, static_cast<float>(i / 8) + (camp == 0 ? 0.0f : 300.0f)});
            list.push_back(go->AddComponent<PlayerBase>());
        }
    }
    EnemyIndex index;
    index.Build(list);
    for (int q = 0; q < 300; ++q) {
        const float spans[] = {5.0f, 200.0f, 450.0f, 1600.0f};
        const float span = spans[q % 4];
        const glm::vec3 from(std::round(rng.Range(-span, span)), 0.0f, std::round(rng.Range(-span, span)));
        const NearestEnemy walk = FindNearestByWalk(list, from);
        const NearestEnemy grid = index.Find(from, 0.0f);
        ASSERT_EQ(grid.unit, walk.unit) << "from (" << from.x << ", " << from.z << ")";
        if (walk.unit != nullptr) {
            ASSERT_EQ(grid.distance, walk.distance);
        }
    }
}

// Units high above or below the ground: a disk that covers every unit's ground spot may still
// leave them beyond its edge in three dimensions, and they must be found all the same.
TEST(FindEnemyDiff, AUnitAboveOrBelowTheGroundIsFoundWhenTheDiskCoversTheGround) {
    Engine::World world;
    struct Case {
        std::vector<glm::vec3> units;
        glm::vec3 from;
    };
    const Case cases[] = {
        {{{0.0f, 5.0f, 0.0f}}, {0.0f, 0.0f, 0.0f}},                      // one unit straight up
        {{{1.0f, 9.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, {0.0f, 0.0f, 0.0f}},  // the ground one wins
        {{{0.5f, 6.0f, 0.0f}, {0.6f, -6.0f, 0.1f}, {0.4f, 6.0f, 0.0f}},
         {0.5f, 0.0f, 0.0f}},  // two equal, one below
        {{{0.0f, -40.0f, 0.0f}, {2.0f, 30.0f, 2.0f}, {1.0f, 35.0f, 1.0f}}, {1.0f, 0.0f, 1.0f}},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(c);
        std::vector<PlayerBase*> list;
        std::vector<GameObject*> made;
        for (const glm::vec3& at : cases[c].units) {
            GameObject* go = world.CreateObject("unit");
            go->transform().SetPosition(at);
            list.push_back(go->AddComponent<PlayerBase>());
            made.push_back(go);
        }
        EnemyIndex index;
        index.Build(list);
        const NearestEnemy walk = FindNearestByWalk(list, cases[c].from);
        ASSERT_NE(walk.unit, nullptr);
        for (float hint : {0.0f, 0.001f, 1.0f, walk.distance, 2000.0f}) {
            for (uint32_t last = 0; last <= list.size(); ++last) {
                const NearestEnemy grid = last == list.size()
                                              ? index.Find(cases[c].from, hint)
                                              : index.Find(cases[c].from, hint, list[last], last);
                EXPECT_EQ(grid.unit, walk.unit) << "hint " << hint << " last " << last;
                EXPECT_EQ(grid.distance, walk.distance) << "hint " << hint << " last " << last;
            }
        }
        for (GameObject* go : made)
            world.Destroy(go);
        world.Frame(0.0);
    }
}

TEST(FindEnemyDiff, EachSideListIsBuiltOncePerStepLevelAfterLevel) {
    Engine::World world;
    EnemyIndex::ForgetAll();
    // Three levels one after the other, each with its two side lists, asked alternately within
    // one step (as the units of both sides ask): two builds per level, never one per question.
    std::vector<std::vector<PlayerBase*>> lists(6);
    for (auto& list : lists) {
        GameObject* go = world.CreateObject("unit");
        list.push_back(go->AddComponent<PlayerBase>());
    }
    for (size_t level = 0; level < 3; ++level) {
        world.Frame(0.02);
        const uint64_t before = EnemyIndex::builds();
        for (int question = 0; question < 10; ++question) {
            EnemyIndex::For(lists[level * 2]);
            EnemyIndex::For(lists[level * 2 + 1]);
        }
        EXPECT_EQ(EnemyIndex::builds() - before, 2u) << "level " << level;
    }
    EnemyIndex::ForgetAll();
}

// A battle of melee and shooting units standing on a lattice, both sides mixed; every step each
// unit's target and health are recorded.
struct Trace {
    std::vector<int> targets;
    std::vector<float> health;
    bool operator==(const Trace&) const = default;
};

Trace RunBattle(uint64_t seed, bool literalWalk, Engine::BroadPhase phase) {
    Testing::MemoryServices services;
    Platform::Random random(seed);
    Platform::ScopedService<Platform::Random> installRandom(random);
    Platform::LogCapture quiet;  // units touching enemies are logged by name
    DataConfigSO holder;
    holder.DataConfig.effectHit = "effects/hit";
    holder.DataConfig.effectHit2 = "effects/hit2";
    holder.DataConfig.effectEnemyDead = "effects/enemy_dead";
    ScopedDataConfig installed(holder);
    EnemyIndex::ForgetAll();
    EnemyIndex::SetLiteralWalk(literalWalk);
    Trace trace;
    {
        Engine::World world;
        world.Get<Engine::PhysicsWorld>().SetBroadPhase(phase);
        std::vector<std::string> errors;
        const char* kinds[] = {"human", "archer", "rifle", "cannon", "dino"};
        for (const char* k : kinds) {
            for (const char* side : {"_player", "_enemy"}) {
                LoadTemplate(world, KESTRUNE_CONTENT_DIR, std::string("units/") + k + side, errors);
            }
        }
        for (const char* e : {"effects/hit", "effects/hit2", "effects/enemy_dead"})
            LoadTemplate(world, KESTRUNE_CONTENT_DIR, e, errors);
        LoadBulletTemplates(world, KESTRUNE_CONTENT_DIR, errors);
        EXPECT_TRUE(errors.empty());
        GameObject* root = world.CreateObject("Gameplay");
        GameController* gc = world.CreateObject("GameController", root)->AddComponent<GameController>();
        gc->SetEnabled(false);
        world.CreateObject("BulletPool", root)->AddComponent<BulletPool>();
        Platform::Random place(seed * 7 + 1);
        std::vector<PlayerBase*> units;
        for (int i = 0; i < 160; ++i) {
            const bool enemy = i % 2 == 1;
            const std::string name =
                std::string("units/") + kinds[place.Pick(5)] + (enemy ? "_enemy" : "_player");
            // Sides overlap in the middle band; positions on a 1-unit lattice.
            const glm::vec3 at(static_cast<float>(place.Range(-12, 12)), 0.0f,
                               static_cast<float>(place.Range(-10, 4) * (enemy ? -1 : 1)));
            GameObject* go = world.Instantiate(*world.FindTemplate(name), root, at, glm::quat(1, 0, 0, 0));
            PlayerBase* u = go->GetComponent<PlayerBase>();
            u->ShowStats();
            units.push_back(u);
        }
        std::unordered_map<const PlayerBase*, int> number;
        for (size_t i = 0; i < units.size(); ++i)
            number[units[i]] = static_cast<int>(i);
        world.Frame(0.02);
        gc->currentState = GameState::Combat;
        for (int frame = 0; frame < 200; ++frame) {
            world.Frame(0.02);
            for (PlayerBase* u : units) {
                const PlayerBase* t = u->target.Get();
                trace.targets.push_back(t == nullptr ? -1 : number.at(t));
                trace.health.push_back(u->currentHealth);
            }
        }
    }
    EnemyIndex::SetLiteralWalk(false);
    EnemyIndex::ForgetAll();
    return trace;
}

TEST(FindEnemyDiff, ABattlePlaysOutTheSameWithTheGridAsWithTheWalkAndWithEitherBroadPhase) {
    for (uint64_t seed : {3u, 17u}) {
        SCOPED_TRACE(seed);
        const Trace walk = RunBattle(seed, true, Engine::BroadPhase::Grid);
        const Trace grid = RunBattle(seed, false, Engine::BroadPhase::Grid);
        const Trace allPairs = RunBattle(seed, false, Engine::BroadPhase::AllPairs);
        ASSERT_EQ(walk.targets.size(), grid.targets.size());
        for (size_t i = 0; i < walk.targets.size(); ++i) {
            ASSERT_EQ(walk.targets[i], grid.targets[i]) << "step " << i / 160 << " unit " << i % 160;
            ASSERT_EQ(walk.health[i], grid.health[i]) << "step " << i / 160 << " unit " << i % 160;
        }
        EXPECT_TRUE(grid == allPairs) << "bullets meet the same units whatever the broad phase";
        // The battle was a fight: units were hit and some died.
        int hurt = 0;
        for (size_t i = walk.health.size() - 160; i < walk.health.size(); ++i)
            hurt += walk.health[i] <= 0.0f;
        EXPECT_GT(hurt, 5);
    }
}

}  // namespace
}  // namespace Kestrune
