// Physics step: moving capsule triggers with rigid bodies spread over a 100 x 100 m battlefield
// plus one small moving sphere (a bullet) for every ten of them, stepped with the grid broad phase
// and, for the record, with the plain all-pairs loop. On the fixed field ten times the units make a
// hundred times the overlaps; the same-crowd variant shrinks the field with the count instead, so
// that it shows the growth of the step itself. The crate variant adds one turned box (an obstacle
// without a body) for every twenty units: boxes take the exact-shape path of the pair test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "platform/random.h"

namespace {

using namespace Kestrune::Engine;

constexpr float kField = 100.0f;    // metres, side of the square battlefield for 20,000 units
constexpr float kStep = 0.02f;      // seconds, one physics step
constexpr int kStepsPerTurn = 250;  // velocities turn round every 5 s so bodies stay on the field

struct Battlefield {
    World world;
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    std::vector<RigidBody*> bodies;

    Battlefield(int units, BroadPhase phase, float field = kField, bool crates = false) {
        physics.SetBroadPhase(phase);
        Kestrune::Platform::Random rng(42);
        auto place = [&](GameObject* go) {
            go->transform().SetPosition(
                {rng.Range(-field / 2, field / 2), 0, rng.Range(-field / 2, field / 2)});
        };
        for (int i = 0; i < units; ++i) {
            GameObject* go = world.CreateObject("unit");
            place(go);
            go->AddComponent<CapsuleCollider>(0.3f, 1.6f)->SetTrigger(true);  // a soldier's size
            auto* body = go->AddComponent<RigidBody>();
            body->velocity = {rng.Range(-2.0f, 2.0f), 0, rng.Range(-2.0f, 2.0f)};  // walking pace
            bodies.push_back(body);
        }
        for (int i = 0; i < units / 10; ++i) {
            GameObject* go = world.CreateObject("bullet");
            place(go);
            go->transform().SetPosition(go->transform().position() + glm::vec3(0, 1, 0));
            go->AddComponent<SphereCollider>(0.1f);
            auto* body = go->AddComponent<RigidBody>();
            body->velocity = {rng.Range(-15.0f, 15.0f), 0, rng.Range(-15.0f, 15.0f)};
            bodies.push_back(body);
        }
        for (int i = 0; crates && i < units / 20; ++i) {
            GameObject* go = world.CreateObject("crate");
            place(go);
            go->transform().SetLocalEulerAngles({0, rng.Range(0.0f, 90.0f), 0});
            go->AddComponent<BoxCollider>(glm::vec3(0.5f));
        }
    }

    void Run(benchmark::State& state) {
        physics.FixedStep(kStep);  // first overlaps and warm buffers
        physics.FixedStep(kStep);
        int steps = 0;
        size_t pairs = 0;
        for (auto _ : state) {
            physics.FixedStep(kStep);
            pairs += physics.overlappingPairs();
            if (++steps % kStepsPerTurn == 0) {
                state.PauseTiming();
                for (RigidBody* b : bodies)
                    b->velocity = -b->velocity;
                state.ResumeTiming();
            }
        }
        state.counters["colliders"] = static_cast<double>(physics.colliderCount());
        state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(std::max(steps, 1));
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(physics.colliderCount()));
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)), BroadPhase::Grid);
    field.Run(state);
}
BENCHMARK(BM_PhysicsStep)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The crowd of BM_PhysicsStep/20000 at the same density, on a field that grows with the count.
void BM_PhysicsStepSameCrowd(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    Battlefield field(units, BroadPhase::Grid, kField * std::sqrt(static_cast<float>(units) / 20000.0f));
    field.Run(state);
}
BENCHMARK(BM_PhysicsStepSameCrowd)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepCrates(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)), BroadPhase::Grid, kField, true);
    field.Run(state);
}
BENCHMARK(BM_PhysicsStepCrates)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Quadratic: one step of 20,000 takes about a second, so a single iteration is measured.
void BM_PhysicsStepAllPairs(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)), BroadPhase::AllPairs);
    field.Run(state);
}
BENCHMARK(BM_PhysicsStepAllPairs)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
