// The in-memory audio output that tests and headless runs install: it records each play with
// its volume and whether sound was paused, and knows only the clips it was given (if any).
#include "platform/audio_output.h"

#include <gtest/gtest.h>

#include "platform/services.h"

namespace Kestrune::Platform {
namespace {

using Record = MemoryAudioOutput::PlayRecord;

TEST(MemoryAudioOutput, RecordsPlaysWithVolumeAndPauseState) {
    MemoryAudioOutput memory({"card", "hit"});
    ScopedService<AudioOutput> installed(memory);
    AudioOutput& out = Service<AudioOutput>::Get();
    EXPECT_TRUE(out.Play("card", 1.0f));
    EXPECT_FALSE(out.Play("no such sound", 1.0f));
    out.PauseAll(true);
    EXPECT_TRUE(out.Play("hit", 0.0f));
    out.PauseAll(false);
    EXPECT_TRUE(out.Play("card", 0.5f));
    EXPECT_EQ(memory.plays(),
              (std::vector<Record>{{"card", 1.0f, false}, {"hit", 0.0f, true}, {"card", 0.5f, false}}));

    MemoryAudioOutput anyName;
    EXPECT_TRUE(anyName.Play("whatever", 1.0f)) << "without a list every name is known";
    anyName.SetAvailable(false);
    EXPECT_FALSE(anyName.IsAvailable());
}

}  // namespace
}  // namespace Kestrune::Platform
