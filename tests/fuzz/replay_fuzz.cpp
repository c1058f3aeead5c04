// Fuzz target: the replay file. Any text is a replay or one error line; a replay writes back to
// text that reads as the same replay, and plays back (its first frames) through an input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input.h"
#include "player/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = Player::ParseReplay(text, error);
    if (!replay) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto again = Player::ParseReplay(Player::FormatReplay(*replay), error);
    if (!again || !(*again == *replay)) std::abort();

    Player::ReplayPlayback playback(*replay);
    Engine::Input input;
    input.SetScript([&] { return playback.Events(); });
    for (long frame = 0; frame < std::min(replay->frames, 2000L) && !playback.done(); ++frame) {
        if (!(playback.BeginFrame() >= 0.0)) std::abort();
        input.Snapshot();
    }
    return 0;
}
