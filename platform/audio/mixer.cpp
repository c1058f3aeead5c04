// Mixing: plain sums with a clamp at the end. Loud overlaps clip rather than being scaled down,
// so a single play always sounds at the level it was authored at.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace Kestrune::Platform {

// At least one voice is kept: with a limit of 0, Play would erase the first element of an empty
// list.
Mixer::Mixer(int sampleRate, int maxVoices) : sampleRate_(sampleRate), maxVoices_(std::max(1, maxVoices)) {
    voices_.reserve(static_cast<size_t>(maxVoices_));
    mix_.resize(4096);  // a device buffer is usually 512..4096 frames; grows once if larger
}

std::optional<ClipId> Mixer::AddClip(AudioClip clip) {
    if (clip.sampleRate != sampleRate_) {
        Log::Error(
            "sound '{}' was made at {} Hz but the mixer runs at {} Hz: synthesise it at the mixer's rate",
            clip.name, clip.sampleRate, sampleRate_);
        return std::nullopt;
    }
    if (FindClip(clip.name)) {
        Log::Error("sound '{}' is added twice: every sound name must be unique", clip.name);
        return std::nullopt;
    }
    // An id is the clip's index, and clips are never removed or reordered, so ids stay valid for
    // the mixer's life.
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size() - 1);
}

std::optional<ClipId> Mixer::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) return static_cast<ClipId>(i);
    }
    return std::nullopt;
}

// The pointer leads into clips_, so a later AddClip that reallocates the vector leaves it
// dangling; keep the id instead.
const AudioClip* Mixer::clip(ClipId id) const {
    return id >= 0 && static_cast<size_t>(id) < clips_.size() ? &clips_[static_cast<size_t>(id)] : nullptr;
}

bool Mixer::Play(ClipId id, float volume) {
    if (clip(id) == nullptr) return false;
    // std::clamp lets NaN through, and one NaN voice would spoil every sample it is summed into.
    if (std::isnan(volume)) volume = 0.0f;
    if (voices_.size() >= static_cast<size_t>(maxVoices_)) voices_.erase(voices_.begin());
    voices_.push_back({id, 0, std::clamp(volume, 0.0f, 1.0f)});
    return true;
}

bool Mixer::PlayMusic(ClipId id, float volume) {
    const AudioClip* c = clip(id);
    // An empty clip is refused because MixMono reads a music sample before it checks for the wrap.
    if (c == nullptr || c->samples.empty()) return false;
    music_ = Playing{id, 0, 0.0f};
    // Comes after music_ is set, since SetMusicVolume does nothing without music.
    SetMusicVolume(volume);
    return true;
}

void Mixer::SetMusicVolume(float volume) {
    if (music_) music_->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::Play(std::string_view name, float volume) {
    const auto id = FindClip(name);
    return id && Play(*id, volume);
}

void Mixer::MixMono(int frames) {
    const auto n = static_cast<size_t>(std::max(0, frames));
    if (mix_.size() < n) mix_.resize(n);
    std::fill_n(mix_.begin(), n, 0.0f);
    // Returning after the fill gives silence while every position stays where it was.
    if (paused_) return;
    for (Playing& v : voices_) {
        const std::vector<float>& samples = clips_[static_cast<size_t>(v.clip)].samples;
        // Finished voices are erased at the end of each mix, so position is below the size here,
        // or 0 for an empty clip, and the unsigned subtraction cannot wrap. A 1000-sample clip
        // mixed 512 frames at a time gives 512, then 488, and is then erased.
        const size_t count = std::min(n, samples.size() - v.position);
        const float* from = samples.data() + v.position;
        for (size_t i = 0; i < count; ++i)
            mix_[i] += from[i] * v.volume;
        v.position += count;
    }
    if (music_) {
        // The loop wraps within the buffer: its last sample is followed by its first.
        const std::vector<float>& samples = clips_[static_cast<size_t>(music_->clip)].samples;
        // With 3 samples and position 2, four frames read samples 2, 0, 1, 2 and leave position at
        // 0.
        for (size_t i = 0; i < n; ++i) {
            mix_[i] += samples[music_->position] * music_->volume;
            if (++music_->position == samples.size()) music_->position = 0;
        }
    }
    std::erase_if(voices_, [this](const Playing& v) {
        return v.position >= clips_[static_cast<size_t>(v.clip)].samples.size();
    });
    for (size_t i = 0; i < n; ++i)
        mix_[i] = std::clamp(mix_[i], -1.0f, 1.0f);
}

void Mixer::Mix(float* out, int frames, int channels) {
    MixMono(frames);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = mix_[static_cast<size_t>(i)];
    }
}

void Mixer::MixInt16(int16_t* out, int frames, int channels) {
    MixMono(frames);
    for (int i = 0; i < frames; ++i) {
        // The clamp in MixMono keeps this within -32767..32767, so the cast cannot overflow; 0.5
        // becomes 16383.5 and rounds to 16384.
        const auto s = static_cast<int16_t>(std::lround(mix_[static_cast<size_t>(i)] * 32767.0f));
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = s;
    }
}

}  // namespace Kestrune::Platform
