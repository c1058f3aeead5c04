// SDL audio device around our mixer. The mixer is touched by the game thread (Play, PauseAll)
// and by SDL's audio thread (the callback); SDL_LockAudioDevice keeps the two apart.
#include "player/sdl_audio_output.h"

#include "platform/audio/synthesiser.h"
#include "platform/log.h"

namespace Kestrune::Player {

namespace {

// Holds the device lock for a scope; a closed device needs no lock (no callback runs).
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

SdlAudioOutput::SdlAudioOutput(int sampleRate, int bufferFrames)
    : mixer_(sampleRate), bufferFrames_(bufferFrames) {}

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

void SdlAudioOutput::AddRecipes(const std::vector<Platform::SoundRecipe>& recipes) {
    // Synthesise outside the lock: it takes a few milliseconds for the whole catalogue.
    std::vector<Platform::AudioClip> clips = Platform::SynthesiseAll(recipes, mixer_.sampleRate());
    DeviceLock lock(device_);
    for (Platform::AudioClip& clip : clips)
        mixer_.AddClip(std::move(clip));
}

bool SdlAudioOutput::Open() {
    if (device_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Platform::Log::Warning(
            "no sound: the audio system did not start ({}); the game runs silent "
            "(SDL_AUDIODRIVER=dummy gives a silent device)",
            SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = mixer_.sampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(bufferFrames_);
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our 48 kHz stereo float to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        Platform::Log::Warning(
            "no sound: no audio device opened ({}); the game runs silent "
            "(SDL_AUDIODRIVER=dummy gives a silent device)",
            SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    channels_ = obtained.channels;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void SdlAudioOutput::Pause(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

bool SdlAudioOutput::Play(std::string_view clipName, float volume) {
    DeviceLock lock(device_);
    const auto id = mixer_.FindClip(clipName);
    if (!id) return false;
    // Without a device there is no callback to finish the play, so nothing is started.
    if (device_ != 0) mixer_.Play(*id, volume);
    return true;
}

bool SdlAudioOutput::PlayMusic(std::string_view clipName, float volume) {
    DeviceLock lock(device_);
    const auto id = mixer_.FindClip(clipName);
    // Started with or without a device: a loop never ends, and the device may open later.
    return id && mixer_.PlayMusic(*id, volume);
}

void SdlAudioOutput::StopMusic() {
    DeviceLock lock(device_);
    mixer_.StopMusic();
}

void SdlAudioOutput::SetMusicVolume(float volume) {
    DeviceLock lock(device_);
    mixer_.SetMusicVolume(volume);
}

void SdlAudioOutput::PauseAll(bool paused) {
    DeviceLock lock(device_);
    mixer_.PauseAll(paused);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioOutput*>(self)->FillBuffer(stream, bytes);
}

void SdlAudioOutput::FillBuffer(Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<size_t>(channels_));
    mixer_.Mix(reinterpret_cast<float*>(stream), frames, channels_);
}

}  // namespace Kestrune::Player
