// Sound costs: one device buffer of mixing with many plays at once (runs on the audio thread every
// ~21 ms at 48 kHz), and synthesising the whole shipped catalogue at start-up.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_recipe_loader.h"
#include "platform/audio/synthesiser.h"

namespace {

using namespace Kestrune::Platform;

// Mixes one 1024-frame stereo float buffer with state.range(0) plays sounding.
void BM_MixVoices(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    constexpr int kFrames = 1024;
    Mixer mixer(kDefaultSampleRate, voices);
    AudioClip clip{"long", kDefaultSampleRate, std::vector<float>(kDefaultSampleRate * 60, 0.01f)};
    const ClipId id = *mixer.AddClip(std::move(clip));
    for (int i = 0; i < voices; ++i)
        mixer.Play(id, 0.5f);
    std::vector<float> out(2 * kFrames);
    int buffers = 0;
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames, 2);
        benchmark::DoNotOptimize(out.data());
        if (++buffers == 2000) {  // restart the plays before the minute-long clip runs out
            state.PauseTiming();
            mixer.StopAll();
            for (int i = 0; i < voices; ++i)
                mixer.Play(id, 0.5f);
            buffers = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(16);

// Synthesises every recipe of content/sounds (done once when the player starts).
void BM_SynthesiseCatalogue(benchmark::State& state) {
    const SoundLibraryResult library = LoadSoundLibrary(std::string(KESTRUNE_CONTENT_DIR) + "/sounds");
    if (!library.ok()) {
        state.SkipWithError(library.errors.front().c_str());
        return;
    }
    for (auto _ : state) {
        std::vector<AudioClip> clips = SynthesiseAll(library.recipes);
        benchmark::DoNotOptimize(clips.data());
    }
    state.SetLabel(std::to_string(library.recipes.size()) + " sounds");
}
BENCHMARK(BM_SynthesiseCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
