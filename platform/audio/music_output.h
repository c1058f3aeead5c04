// The music as the game sees it: one clip looping under the sound effects, started, stopped and
// turned up or down by name. The desktop implementation is Kestrune::Player::SdlAudioOutput (the
// loop runs in its mixer); MemoryMusicOutput records the state for tests. Headless runs install
// none, and the game then plays no music.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace Kestrune::Platform {

class MusicOutput {
public:
    static constexpr const char* kServiceName = "MusicOutput";
    virtual ~MusicOutput() = default;

    // Starts the clip named `clipName` looping from its start, in place of any music playing.
    // volume: 0..1. False (and nothing changes) when there is no clip of that name.
    virtual bool PlayMusic(std::string_view clipName, float volume) = 0;
    virtual void StopMusic() = 0;
    // Applies at once to the music playing (a mute, a fade); 0..1.
    virtual void SetMusicVolume(float volume) = 0;
};

// Remembers what plays. Knows every clip name unless given a list of names.
class MemoryMusicOutput final : public MusicOutput {
public:
    MemoryMusicOutput() = default;
    explicit MemoryMusicOutput(std::set<std::string, std::less<>> clipNames)
        : clipNames_(std::move(clipNames)), anyName_(false) {}

    bool PlayMusic(std::string_view clipName, float volume) override {
        if (!anyName_ && clipNames_.find(clipName) == clipNames_.end()) return false;
        playing_ = std::string(clipName);
        volume_ = volume;
        ++starts_;
        return true;
    }
    void StopMusic() override { playing_.clear(); }
    void SetMusicVolume(float volume) override { volume_ = volume; }

    // The clip looping, empty when none.
    const std::string& playing() const { return playing_; }
    float volume() const { return volume_; }
    int starts() const { return starts_; }  // PlayMusic calls that started a loop

private:
    std::set<std::string, std::less<>> clipNames_;
    bool anyName_ = true;
    std::string playing_;
    float volume_ = 0.0f;
    int starts_ = 0;
};

}  // namespace Kestrune::Platform
