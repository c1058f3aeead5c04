// Oscillators, pitch sweeps, arpeggios and envelopes, rendered sample by sample. The phase is
// accumulated (not computed from time) so a sweeping pitch stays continuous.
#include "platform/audio/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Kestrune::Platform {

namespace {

// Small, fast and the same everywhere: xorshift32 for noise voices.
class NoiseSource {
public:
    // Zero is replaced because xorshift maps it to itself and would repeat one value for ever.
    explicit NoiseSource(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;  // -1..1
    }

private:
    uint32_t state_;
};

// Takes t in seconds from the voice's start. With attack 0.005, decay 0.02, sustain 0.6, release
// 0.03 and duration 0.1, the level is 0.8 at t = 0.015 and 0.3 at t = 0.085. A zero attack or
// decay never reaches its division, as its branch cannot be entered.
double EnvelopeLevel(const Envelope& e, double t, double duration) {
    double level;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1.0 - (1.0 - e.sustain) * ((t - e.attack) / e.decay);
    } else {
        level = e.sustain;
    }
    const double left = duration - t;
    // Scales the current level instead of replacing it, so the fade begins without a jump.
    if (e.release > 0.0 && left < e.release) level *= std::max(0.0, left / e.release);
    return level;
}

// The pitch of a voice sample by sample. Steps incrementally (one multiply or add per sample,
// the arpeggio factor only when its note changes): a whole catalogue synthesises in a few ms.
class PitchTrack {
public:
    // Keeps a reference to the voice, which must outlive the track. A linear sweep from 880 to
    // 1320 Hz over 0.08 s at 48000 samples per second covers 3840 samples and adds about 0.115 Hz
    // at each.
    PitchTrack(const Voice& v, int sampleRate) : voice_(v), base_(v.startFrequency) {
        const double samples = std::max(1.0, v.duration * sampleRate);
        if (v.sweep == SweepCurve::Linear)
            step_ = (v.endFrequency - v.startFrequency) / samples;
        else
            ratio_ = std::pow(v.endFrequency / v.startFrequency, 1.0 / samples);
        // 0 stands for no arpeggio, so a very short step is raised to one sample to stay distinct
        // from it. A step of 0.05 s at 48000 gives 2400 samples.
        samplesPerNote_ =
            v.arpeggio.semitones.empty() ? 0 : std::max<size_t>(1, std::lround(v.arpeggio.step * sampleRate));
        factor_ = NoteFactor(0);
    }
    // Hertz at the current sample; then moves on by one sample.
    double Next() {
        // The note factor is applied to the result and not to base_, so the sweep carries on
        // undisturbed beneath the arpeggio.
        const double f = base_ * factor_;
        if (voice_.sweep == SweepCurve::Linear)
            base_ += step_;
        else
            base_ *= ratio_;
        if (samplesPerNote_ != 0 && ++sinceNote_ == samplesPerNote_) {
            sinceNote_ = 0;
            factor_ = NoteFactor(++note_);
        }
        return f;
    }

private:
    double NoteFactor(size_t note) const {
        if (voice_.arpeggio.semitones.empty()) return 1.0;
        // Twelve semitones double the pitch. With {0, 4, 7}, note 4 wraps to index 1 and gives
        // 2^(4/12), about 1.26.
        return std::exp2(voice_.arpeggio.semitones[note % voice_.arpeggio.semitones.size()] / 12.0);
    }

    const Voice& voice_;
    double base_;
    double step_ = 0.0;   // hertz per sample (linear sweep)
    double ratio_ = 1.0;  // factor per sample (exponential sweep)
    size_t samplesPerNote_ = 0;
    size_t sinceNote_ = 0;
    size_t note_ = 0;
    double factor_ = 1.0;
};

void RenderVoice(const Voice& v, size_t voiceIndex, int sampleRate, std::vector<float>& out) {
    const auto first = static_cast<size_t>(std::lround(v.delay * sampleRate));
    const auto last =
        std::min(out.size(), static_cast<size_t>(std::lround((v.delay + v.duration) * sampleRate)));
    // The voice's index goes into the seed so that noise voices layered in one recipe do not all
    // follow the same sequence.
    NoiseSource noise(static_cast<uint32_t>(0x5EED0000u + voiceIndex * 7919u));
    float held = noise.Next();
    double phase = 0.0;  // cycles, 0..1
    PitchTrack pitch(v, sampleRate);
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / sampleRate;
        double s = 0.0;
        switch (v.waveform) {
            case Waveform::Sine:
                s = std::sin(2.0 * std::numbers::pi * phase);
                break;
            case Waveform::Square:
                s = phase < 0.5 ? 1.0 : -1.0;
                break;
            case Waveform::Saw:
                s = 2.0 * phase - 1.0;
                break;
            case Waveform::Triangle:
                s = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Waveform::Noise:
                s = held;
                break;
        }
        // Adds to what earlier voices left in the buffer; the sum may pass full scale here and is
        // limited in Synthesise.
        out[i] += static_cast<float>(s * v.volume * EnvelopeLevel(v.envelope, t, v.duration));
        phase += pitch.Next() / sampleRate;
        if (phase >= 1.0) {
            // Removes all whole cycles, not just one: 20000 Hz raised by 48 semitones is 320000
            // Hz, over six cycles per sample at 48000.
            phase -= std::floor(phase);
            held = noise.Next();
        }
    }
}

}  // namespace

AudioClip Synthesise(const SoundRecipe& recipe, int sampleRate) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.sampleRate = sampleRate;
    size_t length = 0;
    for (const Voice& v : recipe.voices) {
        // Rounds the end exactly as RenderVoice does, so the buffer holds every voice's last
        // sample.
        length = std::max(length, static_cast<size_t>(std::lround((v.delay + v.duration) * sampleRate)));
    }
    clip.samples.assign(length, 0.0f);
    for (size_t i = 0; i < recipe.voices.size(); ++i)
        RenderVoice(recipe.voices[i], i, sampleRate, clip.samples);
    // Limits only after all voices are mixed, since a later voice may pull a sum back into range.
    for (float& s : clip.samples)
        s = std::clamp(s, -1.0f, 1.0f);
    return clip;
}

std::vector<AudioClip> SynthesiseAll(const std::vector<SoundRecipe>& recipes, int sampleRate) {
    std::vector<AudioClip> clips;
    clips.reserve(recipes.size());
    for (const SoundRecipe& r : recipes)
        clips.push_back(Synthesise(r, sampleRate));
    return clips;
}

}  // namespace Kestrune::Platform
