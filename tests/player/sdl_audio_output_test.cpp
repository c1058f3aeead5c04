// The SDL sound device: it opens with the dummy driver (as on CI), and a machine without any
// usable driver runs silent with one log line instead of failing.
#include "player/sdl_audio_output.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"

namespace Kestrune::Player {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (previous_)
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    std::optional<std::string> previous_;
};

std::vector<Platform::SoundRecipe> TwoRecipes() {
    Platform::Voice blip;
    blip.waveform = Platform::Waveform::Square;
    blip.startFrequency = blip.endFrequency = 880;
    blip.duration = 0.1;
    blip.volume = 0.5;
    return {{"card", {blip}}, {"key", {blip}}};
}

TEST(SdlAudioOutput, OpensTheDummyDeviceAndMixesPlaysByName) {
    ScopedAudioDriver driver("dummy");
    Platform::LogCapture log;
    SdlAudioOutput output;
    output.AddRecipes(TwoRecipes());
    EXPECT_EQ(output.mixer().clipCount(), 2);
    ASSERT_TRUE(output.Open());
    EXPECT_TRUE(output.IsAvailable());
    output.Pause(true);  // the device stops calling back, so the plays can be counted
    EXPECT_TRUE(output.Play("card", 1.0f));
    EXPECT_TRUE(output.Play("key", 0.5f));
    EXPECT_FALSE(output.Play("no such sound", 1.0f));
    EXPECT_EQ(output.mixer().activeVoices(), 2);
    // What the device pulls is the mix of both plays, in both channels.
    ASSERT_EQ(output.channels(), 2);
    const std::vector<float>& clip = output.mixer().clip(*output.mixer().FindClip("card"))->samples;
    std::vector<float> buffer(2 * 512, 99.0f);
    output.FillBuffer(reinterpret_cast<Uint8*>(buffer.data()),
                      static_cast<int>(buffer.size() * sizeof(float)));
    for (size_t i = 0; i < 512; ++i) {
        EXPECT_FLOAT_EQ(buffer[2 * i], clip[i] * 1.5f) << "left " << i;
        EXPECT_FLOAT_EQ(buffer[2 * i + 1], clip[i] * 1.5f) << "right " << i;
    }
    output.PauseAll(true);
    EXPECT_TRUE(output.mixer().paused());
    output.FillBuffer(reinterpret_cast<Uint8*>(buffer.data()),
                      static_cast<int>(buffer.size() * sizeof(float)));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](float s) { return s == 0.0f; }));
    output.PauseAll(false);
    output.Close();
    EXPECT_FALSE(output.IsAvailable());
    EXPECT_TRUE(log.lines().empty());
}

TEST(SdlAudioOutput, NoDeviceMeansSilenceAndOneLogLine) {
    ScopedAudioDriver driver("no-such-driver");
    Platform::LogCapture log;
    SdlAudioOutput output;
    output.AddRecipes(TwoRecipes());
    EXPECT_FALSE(output.Open());
    EXPECT_FALSE(output.IsAvailable());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Platform::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("the game runs silent"), std::string::npos) << log.lines()[0].text;
    // The game goes on calling it: nothing sounds, nothing piles up, nothing more is logged.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(output.Play("card", 1.0f));
    EXPECT_FALSE(output.Play("no such sound", 1.0f));
    output.PauseAll(true);
    output.Pause(true);
    EXPECT_EQ(output.mixer().activeVoices(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace Kestrune::Player
