// The mixer, sample by sample: plays at a volume, overlapping plays summing, muting, clamping,
// pausing, the voice limit and the 16-bit output.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"

namespace Kestrune::Platform {
namespace {

// Mixes short clips of known samples and compares the output number by number. Each test builds a
// mixer, adds clips, starts plays and then asks for frames; mixing is what moves the plays
// forward, so no clock or audio device is involved. A play ends by itself after its last sample,
// while music repeats until it is stopped. The clips and the mixer share this rate, because a clip
// made at another one is refused.
constexpr int kRate = 1000;

AudioClip MakeClip(std::string name, std::vector<float> samples) {
    return {std::move(name), kRate, std::move(samples)};
}

Mixer MakeMixer(int maxVoices = 16) {
    Mixer mixer(kRate, maxVoices);
    // Every sample of "a" is different, so an output value shows which position was read. "b" is
    // constant, and two plays of "loud" go beyond full scale.
    EXPECT_TRUE(mixer.AddClip(MakeClip("a", {0.1f, 0.2f, 0.3f, 0.4f})));
    EXPECT_TRUE(mixer.AddClip(MakeClip("b", {0.5f, 0.5f})));
    EXPECT_TRUE(mixer.AddClip(MakeClip("loud", {0.9f, -0.9f, 0.6f})));
    return mixer;
}

struct Start {
    std::string clip;
    float volume;
    int atFrame;  // the play starts before this output frame is mixed
};

struct MixCase {
    std::string what;
    std::vector<Start> starts;
    // Its length also sets how many frames are mixed.
    std::vector<float> expected;
};

// Mixes one frame at a time so plays can start in the middle.
std::vector<float> MixFrames(Mixer& mixer, const std::vector<Start>& starts, size_t frames) {
    std::vector<float> out;
    for (size_t f = 0; f < frames; ++f) {
        for (const Start& s : starts) {
            // Plays start before their frame is mixed, so the first sample of the clip falls on
            // that very frame.
            if (s.atFrame == static_cast<int>(f)) {
                EXPECT_TRUE(mixer.Play(s.clip, s.volume)) << s.clip;
            }
        }
        // A value no mix can produce: it shows up if the mixer adds to the buffer or leaves it
        // alone instead of overwriting it.
        float sample = 99.0f;
        mixer.Mix(&sample, 1);
        out.push_back(sample);
    }
    return out;
}

TEST(Mixer, SumsPlaysSampleBySample) {
    // In the overlap case "b" starts at frame 1: 0.2 + 0.5 = 0.7, then 0.3 + 0.5 = 0.8, then 0.4
    // from "a" alone. In the clamped case the sums 1.8, -1.8 and 1.2 become 1, -1 and 1.
    const std::vector<MixCase> cases = {
        {"one play at full volume", {{"a", 1.0f, 0}}, {0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f}},
        {"volume scales every sample", {{"a", 0.5f, 0}}, {0.05f, 0.1f, 0.15f, 0.2f, 0.0f}},
        {"two overlapping plays sum", {{"a", 1.0f, 0}, {"b", 1.0f, 1}}, {0.1f, 0.7f, 0.8f, 0.4f, 0.0f}},
        {"the same clip overlaps itself",
         {{"a", 1.0f, 0}, {"a", 1.0f, 2}},
         {0.1f, 0.2f, 0.4f, 0.6f, 0.3f, 0.4f, 0.0f}},
        {"volume 0 mutes its play only", {{"a", 0.0f, 0}, {"b", 1.0f, 0}}, {0.5f, 0.5f, 0.0f, 0.0f, 0.0f}},
        {"the sum is clamped to full scale",
         {{"loud", 1.0f, 0}, {"loud", 1.0f, 0}},
         {1.0f, -1.0f, 1.0f, 0.0f}},
        {"a volume above 1 counts as 1", {{"a", 3.0f, 0}}, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"a negative volume counts as 0", {{"a", -1.0f, 0}}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"nothing playing is silence", {}, {0.0f, 0.0f}},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer = MakeMixer();
        const std::vector<float> got = MixFrames(mixer, c.starts, c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << "sample " << i;
        // Some cases mix exactly the 4 frames of "a", so a voice has to be free as soon as its
        // last sample is out, without a further frame. A play at volume 0 ends in the same way.
        EXPECT_EQ(mixer.activeVoices(), 0) << "every play has finished";
    }
}

TEST(Mixer, OneLongBufferEqualsFrameByFrameAndFillsEveryChannel) {
    Mixer mixer = MakeMixer();
    mixer.Play("a", 1.0f);
    mixer.Play("b", 0.5f);
    std::vector<float> stereo(2 * 5, 99.0f);
    // The length is given in frames, not samples: 5 frames of 2 channels fill the 10 floats.
    mixer.Mix(stereo.data(), 5, 2);
    // "a" at full volume plus "b" at half: 0.1 + 0.25 = 0.35 and 0.2 + 0.25 = 0.45, then "a"
    // alone.
    const std::vector<float> expected = {0.35f, 0.45f, 0.3f, 0.4f, 0.0f};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(stereo[2 * i], expected[i], 1e-6f) << "left " << i;
        EXPECT_NEAR(stereo[2 * i + 1], expected[i], 1e-6f) << "right " << i;
    }
}

TEST(Mixer, Int16OutputRoundsAndClamps) {
    Mixer mixer(kRate);
    mixer.AddClip(MakeClip("steps", {0.5f, -0.5f, 1.0f, -1.0f, 0.0f, 0.25f}));
    mixer.Play("steps", 1.0f);
    mixer.Play("steps", 1.0f);
    std::vector<int16_t> out(6 * 2, 7);
    // Full scale is 32767 in both directions, so -1.0 becomes -32767 and not -32768. The last
    // sample is 0.5 * 32767 = 16383.5, which rounds to 16384.
    mixer.MixInt16(out.data(), 6, 2);
    // Doubled: 1.0, -1.0, clamped, clamped, 0, 0.5.
    const std::vector<int16_t> expected = {32767, -32767, 32767, -32767, 0, 16384};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << "left " << i;
        EXPECT_EQ(out[2 * i + 1], expected[i]) << "right " << i;
    }
}

TEST(Mixer, PauseHoldsEveryPlayWhereItIs) {
    Mixer mixer = MakeMixer();
    mixer.Play("a", 1.0f);
    float s[3] = {};
    // Uses up the first sample of "a", so it has to continue with 0.2 after the pause.
    mixer.Mix(s, 1);
    EXPECT_FLOAT_EQ(s[0], 0.1f);
    mixer.PauseAll(true);
    mixer.Play("b", 1.0f);  // a play started while paused waits too
    mixer.Mix(s, 3);
    // The buffer still held 0.1 from the first mix: a paused mixer writes silence rather than
    // leaving the buffer untouched.
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[1], 0.0f);
    EXPECT_EQ(s[2], 0.0f);
    // Paused plays keep their voices.
    EXPECT_EQ(mixer.activeVoices(), 2);
    mixer.PauseAll(false);
    mixer.Mix(s, 3);
    // "b" comes in with its first sample here, so it did not move during the three paused frames.
    EXPECT_NEAR(s[0], 0.2f + 0.5f, 1e-6f);
    EXPECT_NEAR(s[1], 0.3f + 0.5f, 1e-6f);
    EXPECT_NEAR(s[2], 0.4f, 1e-6f);
}

TEST(Mixer, ANewPlayBeyondTheLimitReplacesTheOldest) {
    Mixer mixer = MakeMixer(2);
    mixer.Play("a", 1.0f);  // dropped by the third play
    mixer.Play("b", 1.0f);
    mixer.Play("b", 0.5f);
    EXPECT_EQ(mixer.activeVoices(), 2);
    float s[3] = {};
    mixer.Mix(s, 3);
    // 0.5 + 0.25 from the two plays of "b". With "a" still playing it would be 0.85, and the third
    // sample 0.3 instead of 0.
    EXPECT_NEAR(s[0], 0.75f, 1e-6f);
    EXPECT_NEAR(s[1], 0.75f, 1e-6f);
    EXPECT_EQ(s[2], 0.0f);
}

TEST(Mixer, RefusesUnknownNamesWrongRatesAndDuplicates) {
    LogCapture log;
    Mixer mixer = MakeMixer();
    EXPECT_FALSE(mixer.Play("no such sound", 1.0f));
    EXPECT_FALSE(mixer.Play(ClipId{42}, 1.0f));
    EXPECT_EQ(mixer.activeVoices(), 0);
    // Checked before the refused clips below, which do write errors.
    EXPECT_TRUE(log.lines().empty()) << "an unknown name plays nothing and reports nothing";

    // A clip at another rate is refused, not converted.
    EXPECT_FALSE(mixer.AddClip({"c", kRate * 2, {0.1f}}));
    EXPECT_EQ(log.Count(LogLevel::Error, "'c' was made at 2000 Hz but the mixer runs at 1000 Hz"), 1);
    EXPECT_FALSE(mixer.AddClip(MakeClip("a", {0.9f})));
    EXPECT_EQ(log.Count(LogLevel::Error, "'a' is added twice"), 1);
    EXPECT_EQ(mixer.clipCount(), 3);
    // The refused duplicate had a single sample, so 4 samples prove that the first clip was not
    // replaced.
    EXPECT_EQ(mixer.clip(*mixer.FindClip("a"))->samples.size(), 4u) << "the first clip stays";
}

TEST(Mixer, TheMusicLoopsWithoutAGapUnderThePlaysAndIsNeverEvicted) {
    // One voice for the plays; the music does not count towards this limit.
    Mixer mixer = MakeMixer(1);
    ASSERT_TRUE(mixer.PlayMusic(*mixer.FindClip("a"), 0.5f));
    mixer.Play("b", 1.0f);
    mixer.Play("b", 1.0f);  // the one voice is replaced; the music stays
    float s[6] = {};
    mixer.Mix(s, 6);
    // The music at half volume under one "b". Had both plays of "b" survived, the first two sums
    // would be 0.5 higher.
    const float expected[6] = {0.05f + 0.5f, 0.1f + 0.5f, 0.15f, 0.2f, 0.05f, 0.1f};  // a's 4 samples, again
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(s[i], expected[i], 1e-6f) << i;
    mixer.SetMusicVolume(1.0f);
    mixer.Mix(s, 1);
    // Six frames of a 4-sample loop leave it at its third sample, 0.3.
    EXPECT_NEAR(s[0], 0.3f, 1e-6f) << "the new volume at once, the loop where it was";
    mixer.PauseAll(true);
    mixer.Mix(s, 1);
    EXPECT_EQ(s[0], 0.0f);
    mixer.PauseAll(false);
    mixer.Mix(s, 1);
    // The fourth sample: the frame mixed while paused did not move the loop.
    EXPECT_NEAR(s[0], 0.4f, 1e-6f) << "paused in place";
    mixer.StopMusic();
    mixer.Mix(s, 1);
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_FALSE(mixer.music());
    EXPECT_FALSE(mixer.PlayMusic(99, 1.0f)) << "an unknown clip";
}

}  // namespace
}  // namespace Kestrune::Platform
