// The desktop sound device: SDL opens the audio device and its callback pulls samples from our
// Mixer. No device (no sound card, no driver) is not an error: Open logs one line and the game
// runs silent. CI and headless machines open the dummy driver with SDL_AUDIODRIVER=dummy. It is
// the music output too: the music loops in the same mixer, under the effects.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/music_output.h"
#include "platform/audio/sound_recipe.h"
#include "platform/audio/synthesiser.h"
#include "platform/audio_output.h"

namespace Kestrune::Player {

class SdlAudioOutput final : public Platform::AudioOutput, public Platform::MusicOutput {
public:
    // sampleRate: samples per second of the mix, default 48000 (SDL converts to the device's);
    // bufferFrames: samples per device callback, default 1024 (about 21 ms at 48 kHz).
    explicit SdlAudioOutput(int sampleRate = Platform::kDefaultSampleRate, int bufferFrames = 1024);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Synthesises each recipe into a clip known by its name. Call before or after Open.
    void AddRecipes(const std::vector<Platform::SoundRecipe>& recipes);

    // Opens the default device and starts it. False when none opens (one log line, then silence).
    bool Open();
    void Close();
    // Stops or restarts the device itself (window focus lost / regained); plays keep their place.
    void Pause(bool paused);

    bool Play(std::string_view clipName, float volume) override;
    void PauseAll(bool paused) override;
    bool IsAvailable() const override { return device_ != 0; }

    bool PlayMusic(std::string_view clipName, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;

    // What the device callback does: fills `bytes` of interleaved float output from the mixer.
    // Tests call it with the device paused to read exactly what would be heard.
    void FillBuffer(Uint8* stream, int bytes);
    int channels() const { return channels_; }

    // Read access for tests: the clips and the plays in progress (lock the device first when
    // it is open).
    const Platform::Mixer& mixer() const { return mixer_; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    Platform::Mixer mixer_;
    int bufferFrames_;
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    bool subsystemStarted_ = false;
};

}  // namespace Kestrune::Player
