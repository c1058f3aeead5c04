// Engine core: Update dispatch, Instantiate of a template and typed component searches.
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
        for (int k = 0; k < 4; ++k)
            go->AddComponent<Counter>();
    }
    world.Frame(1.0 / 60.0);
    for (auto _ : state)
        world.Frame(1.0 / 60.0);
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
    for (int i = 1; i < objects; ++i)
        parts.push_back(world.CreateObject("part", parts[static_cast<size_t>(i - 1) / 3]));
    std::vector<Linked*> comps;
    for (int i = 0; i < 40; ++i)
        comps.push_back(parts[static_cast<size_t>(i) % parts.size()]->AddComponent<Linked>());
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
            for (GameObject* go : made)
                world.Destroy(go);
            world.Frame(0.0);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->Arg(30)->Unit(benchmark::kMicrosecond);

template <int N>
class Part : public Component {};
class Sought : public Component {};
class SoughtBase : public Component {};
class SoughtDerived : public SoughtBase {};

// The search as a plain walk asking dynamic_cast of every component, for the comparison.
template <class T>
T* FindByCast(const GameObject& go) {
    for (uint32_t slot = 0; slot < go.componentSlots(); ++slot) {
        Component* c = go.componentAt(slot);
        if (c != nullptr && !c->destroyed()) {
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
    }
    return nullptr;
}

// GetComponent on objects of four other components and then the one sought (a bullet hit looks
// for the Bullet past its collider and body): range(0) 0 finds the type itself, 1 a type derived
// from the one asked for, 2 nothing (every component passed); range(1) 1 is the plain walk.
void BM_GetComponent(benchmark::State& state) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = world.CreateObject("unit");
        go->AddComponent<Part<0>>();
        go->AddComponent<Part<1>>();
        go->AddComponent<Part<2>>();
        go->AddComponent<Part<3>>();
        if (state.range(0) == 0) go->AddComponent<Sought>();
        if (state.range(0) == 1) go->AddComponent<SoughtDerived>();
        objects.push_back(go);
    }
    const bool walk = state.range(1) == 1;
    for (auto _ : state) {
        for (GameObject* go : objects) {
            if (state.range(0) == 1) {
                benchmark::DoNotOptimize(walk ? FindByCast<SoughtBase>(*go) : go->GetComponent<SoughtBase>());
            } else {
                benchmark::DoNotOptimize(walk ? FindByCast<Sought>(*go) : go->GetComponent<Sought>());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}
BENCHMARK(BM_GetComponent)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
