// Interface costs per frame: building the draw list and hit-testing the sample popup, and one
// step of a recycling list, whose cost should not grow with the number of items.
#include <benchmark/benchmark.h>

#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/optimized_scroll_view.h"
#include "framework/sample_screen.h"
#include "framework/scene_manager.h"

namespace {

using namespace Kestrune;

struct SampleWorld {
    Engine::World world;
    Engine::UiSystem& ui = world.Get<Engine::UiSystem>();
    // others: plain objects beside the interface (a level's units and track pieces)
    explicit SampleWorld(int others = 0) {
        for (int i = 0; i < others; ++i)
            world.CreateObject("thing");
        RegisterSampleScreen(world);
        SceneManager::OpenPopup(SceneID::UpgradeUI);
        for (int i = 0; i < 60; ++i)
            world.Frame(1.0 / 60.0);
    }
};

// The whole sample popup (window, buttons, slider, 9 pooled rows) with the shield.
void BM_UiBuildDrawList(benchmark::State& state) {
    SampleWorld w;
    size_t commands = 0;
    for (auto _ : state) {
        commands = w.ui.BuildDrawList().commands.size();
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_UiBuildDrawList);

// "Is the pointer over the interface", asked by the game every frame; argument: other objects
// in the world, which the query must not walk.
void BM_UiPointerOverQuery(benchmark::State& state) {
    SampleWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(w.ui.IsOverUi({540, 700}));
}
BENCHMARK(BM_UiPointerOverQuery)->Arg(0)->Arg(20000);

// One item of scrolling down and back up on a list of N items.
void BM_RecyclingListScroll(benchmark::State& state) {
    Engine::World world;
    Engine::UiBuilder canvas = Engine::UiBuilder::Canvas(world, "Canvas");
    Engine::UiElement view = canvas.ScrollView("List").Size(1000, 1000);
    auto& scroll = *view.Get<Engine::ScrollRect>();
    Engine::GameObject* row = world.CreateTemplate("Row");
    auto* rt = row->AddComponent<Engine::RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {1000, 150};
    row->AddComponent<OptimizedScrollItem>();
    auto* list = view.object().AddComponent<OptimizedScrollViewY>();
    list->scroll = &scroll;
    list->itemTemplate = row;
    list->Init(static_cast<int>(state.range(0)));
    const int middle = static_cast<int>(state.range(0) / 2);
    list->MoveTo(middle);
    for (auto _ : state) {
        list->MoveTo(middle + 1);
        list->MoveTo(middle);
    }
    state.counters["views"] = static_cast<double>(list->poolSize());
}
BENCHMARK(BM_RecyclingListScroll)->Arg(100)->Arg(100000);

}  // namespace
