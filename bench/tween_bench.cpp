// Tween service: stepping many running position tweens, and the heap traffic of starting and
// completing tweens once the pool has grown (counted by replacing the global operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/tween_service.h"
#include "engine/world.h"

namespace {
// Heap allocations made through operator new in this program (every benchmark sees them).
std::atomic<size_t> g_allocations{0};
std::atomic<size_t> g_allocatedBytes{0};
}  // namespace

// Not inlined (neither are the deletes): g++ would otherwise pair malloc and free against
// new and delete at the call sites and warn about a mismatch that is not there.
[[gnu::noinline]] void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Kestrune::Engine;

// n objects, each with an endless position tween (yoyo, so every one keeps moving); one
// iteration is one whole tween step of a 60 Hz frame.
void BM_Tweens(benchmark::State& state) {
    World world;
    TweenService& tweens = world.Get<TweenService>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.CreateObject("mover");
        const float f = static_cast<float>(i);
        tweens.Move(go->transform(), {f, 5.0f, -f}, 1.0f + 0.001f * f).SetLoops(-1, LoopType::Yoyo);
    }
    world.Frame(1.0 / 60.0);
    for (auto _ : state)
        tweens.FrameStep(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Tweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same through the whole frame (Update dispatch with no components, tweens, destruction flush).
void BM_TweensWholeFrame(benchmark::State& state) {
    World world;
    TweenService& tweens = world.Get<TweenService>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.CreateObject("mover");
        tweens.Move(go->transform(), {1.0f, 5.0f, 0.0f}, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state)
        world.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweensWholeFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Start `batch` tweens with completion callbacks (and a delayed call each), step once so all of
// them complete, repeat. After a warm-up round the pool is grown: bytes_per_tween is the heap
// traffic of one start + complete in the steady state, and should read 0.
void BM_TweenStartComplete(benchmark::State& state) {
    World world;
    TweenService& tweens = world.Get<TweenService>();
    const int batch = static_cast<int>(state.range(0));
    std::vector<Transform*> targets;
    for (int i = 0; i < batch; ++i)
        targets.push_back(&world.CreateObject("box")->transform());
    int completed = 0;
    auto round = [&] {
        for (Transform* t : targets) {
            tweens.Move(*t, {1, 2, 3}, 0.0f).SetEase(Ease::OutBack).OnComplete([&completed, t] {
                ++completed;
                benchmark::DoNotOptimize(t);
            });
            tweens.DelayedCall(0.0f, [&completed] { ++completed; });
        }
        tweens.FrameStep(1.0f / 60.0f, 1.0f / 60.0f);
    };
    round();  // grows the pool
    // Counted around the rounds only, so the benchmark library's own bookkeeping is left out.
    size_t allocations = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t a = g_allocations.load(std::memory_order_relaxed);
        const size_t b = g_allocatedBytes.load(std::memory_order_relaxed);
        round();
        allocations += g_allocations.load(std::memory_order_relaxed) - a;
        bytes += g_allocatedBytes.load(std::memory_order_relaxed) - b;
    }
    const double started = static_cast<double>(state.iterations()) * batch * 2;
    state.counters["allocations_per_tween"] = static_cast<double>(allocations) / started;
    state.counters["bytes_per_tween"] = static_cast<double>(bytes) / started;
    state.counters["completed"] = static_cast<double>(completed);
    state.SetItemsProcessed(state.iterations() * batch * 2);
}
BENCHMARK(BM_TweenStartComplete)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
