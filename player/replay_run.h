// A run's recording and replaying, as main() wires them: every level run is recorded in memory
// (for --record and for the crash report), and a --replay run takes its time, clock and input
// from the file instead of the window, the bot and the system clock.
#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/services.h"
#include "player/player_options.h"
#include "player/replay.h"

namespace Kestrune::Engine {
class World;
}
namespace Kestrune::Platform {
class Storage;
}

namespace Kestrune::Player {

class RunRecording {
public:
    // For --replay: reads and checks the file against `content`, puts its seed and play options
    // into `options` and prepares the data folder (a fresh one unless --data-dir names an empty
    // one) with the recorded starting profile. Returns the exit code to stop with (0: go on) after
    // printing one line that says why.
    static int PrepareReplay(PlayerOptions& options, const std::string& content,
                             std::optional<Replay>& replay, std::string& madeFolder);

    // `replay`: the file PrepareReplay read, for a --replay run; nullopt records a live run.
    RunRecording(const PlayerOptions& options, const std::string& content, std::optional<Replay> replay);
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // After the platform services, before the profile loads: notes the starting profile, installs
    // the frame clock over theirs, and hooks the world's input snapshot.
    void Attach(Engine::World& world, Platform::Storage& storage);
    // The WindowHooks::frameTime hook: the real time the next frame runs for (a replay's recorded
    // time; a recording notes the measured one). Sets the clock for the frame.
    double FrameTime(double measured);
    bool replaying() const { return playback_.has_value(); }
    bool replayDone() const { return playback_ && playback_->done(); }
    const ReplayRecorder& recorder() const { return *recorder_; }
    // Writes --record's file (when asked for); false, with one line on standard error, on failure.
    bool Save(const std::string& path) const;

private:
    std::optional<ReplayPlayback> playback_;
    std::optional<ReplayRecorder> recorder_;
    Replay header_;
    FrameClock clock_;
    Platform::SystemClock system_;
    std::optional<Platform::ScopedService<Platform::Clock>> installClock_;
};

}  // namespace Kestrune::Player
