// Our own mixer: plays clips once with a volume, and one music clip looping under them, sums the
// voices that overlap, clamps the sum to full scale and writes float or 16-bit samples. It holds no device
// and no thread, so a test can read its output sample by sample; the desktop audio output calls Mix from the
// device's callback (under the device lock).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Kestrune::Platform {

using ClipId = int;

class Mixer {
public:
    // sampleRate: samples per second of every clip and of the output; maxVoices: plays that can
    // sound at once, default 16 (a new play beyond that replaces the oldest one).
    explicit Mixer(int sampleRate, int maxVoices = 16);

    int sampleRate() const { return sampleRate_; }
    int maxVoices() const { return maxVoices_; }

    // Adds a clip and returns its id. A clip of another sample rate, or with a name already in
    // the mixer, is refused with one log line and gives nullopt.
    std::optional<ClipId> AddClip(AudioClip clip);
    std::optional<ClipId> FindClip(std::string_view name) const;
    const AudioClip* clip(ClipId id) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Starts one play of the clip from its first sample. volume: 0..1 (outside is clamped, NaN is
    // 0). False for an unknown id.
    bool Play(ClipId id, float volume);
    // Plays by name; false (and nothing plays) when no clip has that name.
    bool Play(std::string_view name, float volume);
    // Stops every play at once (the music has StopMusic).
    void StopAll() { voices_.clear(); }

    // The music: one clip played over and over from its first sample, without a gap at the seam,
    // beside the plays (it never counts against maxVoices). A new PlayMusic replaces the one
    // playing; false for an unknown id. SetMusicVolume applies at once. volume: 0..1 as for Play.
    bool PlayMusic(ClipId id, float volume);
    void StopMusic() { music_.reset(); }
    void SetMusicVolume(float volume);
    // The music clip playing, or nullopt; its volume.
    std::optional<ClipId> music() const {
        return music_ ? std::optional<ClipId>(music_->clip) : std::nullopt;
    }
    float musicVolume() const { return music_ ? music_->volume : 0.0f; }

    // While paused, Mix writes silence and the plays keep their place; resuming continues them.
    void PauseAll(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    int activeVoices() const { return static_cast<int>(voices_.size()); }

    // Overwrites `frames` frames of interleaved output with `channels` channels (each channel
    // gets the same mono mix) and advances every play by `frames` samples.
    void Mix(float* out, int frames, int channels = 1);
    void MixInt16(int16_t* out, int frames, int channels = 1);

private:
    struct Playing {
        ClipId clip;
        size_t position;  // next sample of the clip
        float volume;
    };

    // Sums the voices into mix_ (already clamped to -1..1) for `frames` samples.
    void MixMono(int frames);

    int sampleRate_;
    int maxVoices_;
    bool paused_ = false;
    std::vector<AudioClip> clips_;
    std::vector<Playing> voices_;   // oldest first
    std::optional<Playing> music_;  // the loop, its position wrapping at the clip's end
    std::vector<float> mix_;
};

}  // namespace Kestrune::Platform
