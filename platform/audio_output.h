// The sound device as the game sees it: play a clip once by its name with a volume, pause and
// resume everything (focus loss, a rewarded video). The desktop implementation is
// Kestrune::Player::SdlAudioOutput; MemoryAudioOutput records the plays for tests and serves
// headless runs.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Platform {

class AudioOutput {
public:
    static constexpr const char* kServiceName = "AudioOutput";
    virtual ~AudioOutput() = default;

    // Plays the clip named `clipName` once; plays overlap and mix. volume: 0..1. Returns false
    // (and plays nothing) when there is no clip of that name; without a device the call is
    // accepted and nothing is heard.
    virtual bool Play(std::string_view clipName, float volume) = 0;
    // True pauses every play where it is; false resumes them.
    virtual void PauseAll(bool paused) = 0;
    // False when no sound device could be opened (the game then runs silent).
    virtual bool IsAvailable() const = 0;
};

// Records what was played. Knows every clip name unless given a list of names.
class MemoryAudioOutput final : public AudioOutput {
public:
    struct PlayRecord {
        std::string clip;
        float volume;
        bool paused;  // the output was paused when the play started
        auto operator<=>(const PlayRecord&) const = default;
    };

    MemoryAudioOutput() = default;
    explicit MemoryAudioOutput(std::set<std::string, std::less<>> clipNames)
        : clipNames_(std::move(clipNames)), anyName_(false) {}

    bool Play(std::string_view clipName, float volume) override {
        if (!anyName_ && clipNames_.find(clipName) == clipNames_.end()) return false;
        plays_.push_back({std::string(clipName), volume, paused_});
        return true;
    }
    void PauseAll(bool paused) override { paused_ = paused; }
    bool IsAvailable() const override { return available_; }

    void SetAvailable(bool available) { available_ = available; }
    bool paused() const { return paused_; }
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void Clear() { plays_.clear(); }

private:
    std::set<std::string, std::less<>> clipNames_;
    bool anyName_ = true;
    bool available_ = true;
    bool paused_ = false;
    std::vector<PlayRecord> plays_;
};

}  // namespace Kestrune::Platform
