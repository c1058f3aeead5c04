// The synthesiser: clip length from the voices' delays and durations, every waveform audible,
// envelopes that start and end at silence, pitch that follows sweeps and arpeggios.
#include "platform/audio/synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Kestrune::Platform {
namespace {

Voice MakeVoice(Waveform wave, double frequency, double duration, double volume = 0.8) {
    Voice v;
    v.waveform = wave;
    v.startFrequency = v.endFrequency = frequency;
    v.duration = duration;
    v.volume = volume;
    return v;
}

SoundRecipe OneVoice(const Voice& v) {
    return {"test", {v}};
}

// Sign changes per second over samples [from, to).
double CrossingsPerSecond(const AudioClip& clip, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) ++crossings;
    }
    return crossings * static_cast<double>(clip.sampleRate) / static_cast<double>(to - from);
}

TEST(Synthesiser, ClipLengthFollowsTheLastVoice) {
    struct Case {
        std::vector<std::pair<double, double>> delayAndDuration;  // seconds
        int rate;
        size_t samples;
    };
    const std::vector<Case> cases = {
        {{{0.0, 0.25}}, 48000, 12000},           {{{0.1, 0.25}}, 48000, 16800}, {{{0.0, 0.01}}, 44100, 441},
        {{{0.0, 0.3}, {0.2, 0.05}}, 1000, 300},   // the longer voice decides
        {{{0.0, 0.05}, {0.2, 0.05}}, 1000, 250},  // a late voice decides
    };
    for (const Case& c : cases) {
        SoundRecipe recipe{"length", {}};
        for (auto [delay, duration] : c.delayAndDuration) {
            Voice v = MakeVoice(Waveform::Square, 440, duration);
            v.delay = delay;
            v.envelope = {0.0, 0.0, 1.0, 0.0};
            recipe.voices.push_back(v);
        }
        const AudioClip clip = Synthesise(recipe, c.rate);
        EXPECT_EQ(clip.samples.size(), c.samples)
            << c.delayAndDuration.size() << " voices at " << c.rate << " Hz";
        EXPECT_EQ(clip.sampleRate, c.rate);
        EXPECT_EQ(clip.name, "length");
    }
    // A delayed voice leaves silence before it.
    Voice late = MakeVoice(Waveform::Square, 440, 0.05);
    late.delay = 0.1;
    late.envelope = {0.0, 0.0, 1.0, 0.0};
    const AudioClip clip = Synthesise(OneVoice(late), 1000);
    EXPECT_TRUE(
        std::all_of(clip.samples.begin(), clip.samples.begin() + 100, [](float s) { return s == 0.0f; }));
    EXPECT_NE(clip.samples[100], 0.0f);
}

TEST(Synthesiser, EveryWaveformIsAudibleAtItsVolumeAndFadesAtBothEnds) {
    for (Waveform wave :
         {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle, Waveform::Noise}) {
        SCOPED_TRACE(std::string(WaveformName(wave)));
        const double frequency = wave == Waveform::Noise ? 8000.0 : 440.0;
        Voice v = MakeVoice(wave, frequency, 0.2, 0.5);
        v.envelope = {0.01, 0.0, 1.0, 0.02};
        const AudioClip clip = Synthesise(OneVoice(v));
        ASSERT_EQ(clip.samples.size(), 9600u);
        // Sustained middle part: loud, never stuck at zero for more than 2 ms.
        const size_t from = 480, to = 8640;  // 10 ms .. 180 ms
        float peak = 0.0f;
        double sumSquares = 0.0;
        size_t quietRun = 0, longestQuiet = 0;
        for (size_t i = from; i < to; ++i) {
            const float s = clip.samples[i];
            peak = std::max(peak, std::abs(s));
            sumSquares += s * s;
            quietRun = std::abs(s) < 1e-3f ? quietRun + 1 : 0;
            longestQuiet = std::max(longestQuiet, quietRun);
        }
        EXPECT_LE(peak, 0.5f + 1e-6f);
        EXPECT_GE(peak, 0.45f);
        EXPECT_GE(std::sqrt(sumSquares / static_cast<double>(to - from)), 0.15);
        EXPECT_LT(longestQuiet, 96u);
        // Attack from silence, release to silence: no click at either end.
        EXPECT_EQ(clip.samples.front(), 0.0f);
        EXPECT_LT(std::abs(clip.samples.back()), 0.01f);
    }
}

TEST(Synthesiser, PitchFollowsFrequencySweepAndArpeggio) {
    // A sine crosses zero twice per cycle.
    const AudioClip steady = Synthesise(OneVoice(MakeVoice(Waveform::Sine, 440, 1.0)));
    EXPECT_NEAR(CrossingsPerSecond(steady, 0, steady.samples.size()), 880.0, 4.0);

    Voice sweep = MakeVoice(Waveform::Sine, 200, 1.0);
    sweep.endFrequency = 800;
    const AudioClip swept = Synthesise(OneVoice(sweep));
    const double early = CrossingsPerSecond(swept, 0, 4800);
    const double late = CrossingsPerSecond(swept, 43200, 48000);
    EXPECT_NEAR(early, 2 * 200 * std::pow(4.0, 0.05), 10.0);  // middle of the first tenth
    EXPECT_NEAR(late, 2 * 200 * std::pow(4.0, 0.95), 30.0);   // middle of the last tenth

    Voice arpeggio = MakeVoice(Waveform::Sine, 300, 0.4);
    arpeggio.arpeggio = {{0, 12}, 0.1};  // up an octave every other 0.1 s
    const AudioClip stepped = Synthesise(OneVoice(arpeggio));
    EXPECT_NEAR(CrossingsPerSecond(stepped, 480, 4320), 600.0, 15.0);
    EXPECT_NEAR(CrossingsPerSecond(stepped, 5280, 9120), 1200.0, 15.0);
    EXPECT_NEAR(CrossingsPerSecond(stepped, 10080, 13920), 600.0, 15.0);
}

TEST(Synthesiser, SameRecipeSameSamplesAndLayersSum) {
    Voice low = MakeVoice(Waveform::Triangle, 220, 0.1, 0.3);
    Voice hiss = MakeVoice(Waveform::Noise, 3000, 0.1, 0.2);
    const SoundRecipe both{"both", {low, hiss}};
    const AudioClip a = Synthesise(both);
    EXPECT_EQ(a.samples, Synthesise(both).samples);
    const AudioClip lowOnly = Synthesise(OneVoice(low));
    // Layers sum: both minus the first voice alone leaves the noise, which is not silent.
    double rest = 0.0;
    for (size_t i = 0; i < a.samples.size(); ++i)
        rest += std::abs(a.samples[i] - lowOnly.samples[i]);
    EXPECT_GT(rest / static_cast<double>(a.samples.size()), 0.02);
}

}  // namespace
}  // namespace Kestrune::Platform
