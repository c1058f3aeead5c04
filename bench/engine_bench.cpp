// Engine core: Update dispatch and Instantiate of a template.
#include <benchmark/benchmark.h>

#include "engine/world.h"

namespace {

using namespace Kestrune::Engine;

class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Whole frames (fixed steps included) over n active components, all with an Update.
void BM_UpdateDispatch(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n / 4; ++i) {
        GameObject* go = world.CreateObject("unit");
        for (int k = 0; k < 4; ++k) go->AddComponent<Counter>();
    }
    world.Frame(1.0 / 60.0);
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.counters["components"] = static_cast<double>(world.runningComponents());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(20000)->Unit(benchmark::kMicrosecond);

class Linked : public Component {
public:
    float speed = 1.0f;
    Ref<GameObject> target;
    Ref<Linked> peer;
};

// A 30-object template (a root and 29 parts) with 40 components referring to each other.
void BM_InstantiateTemplate(benchmark::State& state) {
    World world;
    const int objects = static_cast<int>(state.range(0));
    GameObject* tpl = world.CreateTemplate("unit");
    std::vector<GameObject*> parts{tpl};
    for (int i = 1; i < objects; ++i) parts.push_back(world.CreateObject("part", parts[static_cast<size_t>(i - 1) / 3]));
    std::vector<Linked*> comps;
    for (int i = 0; i < 40; ++i) comps.push_back(parts[static_cast<size_t>(i) % parts.size()]->AddComponent<Linked>());
    for (size_t i = 0; i < comps.size(); ++i) {
        comps[i]->target = parts[(i * 7) % parts.size()];
        comps[i]->peer = comps[(i + 1) % comps.size()];
    }
    std::vector<GameObject*> made;
    made.reserve(1024);
    for (auto _ : state) {
        made.push_back(world.Instantiate(*tpl));
        if (made.size() == 1024) {
            state.PauseTiming();
            for (GameObject* go : made) world.Destroy(go);
            world.Frame(0.0);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
