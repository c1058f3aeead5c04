// Turns a sound recipe into a clip. Deterministic: the same recipe and sample rate always give
// the same samples (noise comes from a fixed-seed generator per voice), so clips can be checked
// sample by sample.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_recipe.h"

namespace Kestrune::Platform {

inline constexpr int kDefaultSampleRate = 48000;  // samples per second

// A voice covers the samples [round(delay * rate), round((delay + duration) * rate)); the clip
// ends with the last voice. Voices are summed with their volume and clamped to -1..1.
AudioClip Synthesise(const SoundRecipe& recipe, int sampleRate = kDefaultSampleRate);
std::vector<AudioClip> SynthesiseAll(const std::vector<SoundRecipe>& recipes,
                                     int sampleRate = kDefaultSampleRate);

}  // namespace Kestrune::Platform
