// Replays: a run written down below the game, so that it can be played again to the same state.
// What a run depends on besides the code is its seed, the content, the profile it started from,
// the options that shape it, and per frame the real time the frame ran for, the clock the game
// reads and the input events the engine's snapshot applied. A replay file holds exactly those:
//
//   kestrune-replay 1
//   seed 1
//   content 9f86d081884c7d65          the content folder's version (ContentVersion)
//   options --autoplay --levels 3     the recorded run's options that shape play
//   profile {"nCoins":0,...}          the profile record the run started from (empty: none)
//   d 0 0x1.1111111111111p-6          from frame 0 on, each frame runs this many seconds
//   c 0 1767268800                    from frame 0 on, the clock reads this (local seconds)
//   e 12 down 0x1.0ep+8 0x1.2cp+9     an input event of frame 12 (down, move, up: pointer x y;
//                                     keydown, keyup: key number; back; touch: finger phase x y)
//   crash SIGSEGV (invalid memory access)   the fatal error that ended the run, when one did
//   end 8766                          the number of frames
//
// Numbers of seconds and pixels are written as hexadecimal floats, so they read back exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "platform/clock.h"

namespace Kestrune::Player {

// The content folder's version: SHA-256 over every file's path (relative, in order) and bytes,
// as 16 hexadecimal digits; empty when the folder cannot be read.
std::string ContentVersion(const std::string& contentDir);

struct Replay {
    uint64_t seed = 1;
    std::string content;               // ContentVersion of the recorded run's content
    std::vector<std::string> options;  // command-line words, such as {"--autoplay", "--levels", "3"}
    std::string profile;               // the starting profile record's JSON; empty: a new player
    long frames = 0;
    std::vector<std::pair<long, double>> frameSeconds;        // (first frame, seconds), in frame order
    std::vector<std::pair<long, int64_t>> clock;              // (first frame, DateTime seconds), in order
    std::vector<std::pair<long, Engine::InputEvent>> events;  // (frame, event), in order
    std::string crash;                                        // one line; empty: the run ended normally
    bool operator==(const Replay&) const = default;
};

// The whole file.
std::string FormatReplay(const Replay& replay);
// A replay file's text; nullopt and one line in `error` (naming the line) when it is not one.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);

// Writes a run down as it happens. The text is kept formatted, so a crash handler can write it
// out without formatting anything (CrashText).
class ReplayRecorder {
public:
    explicit ReplayRecorder(Replay header);

    // Before every frame: the real time it will run for and the clock it reads.
    void BeginFrame(double seconds, int64_t clock);
    // The events the frame's input snapshot applies (Engine::Input::SetRecorder).
    void NoteEvents(const std::vector<Engine::InputEvent>& events);

    long frames() const { return replay_.frames; }
    const Replay& replay() const { return replay_; }
    // The file so far, ended with `crash` (when not empty) and the frame count.
    std::string Text(std::string_view crash = {}) const;
    // The same in three pieces that need no allocation to write: the lines so far, then
    // "crash <message>\n" and EndLine().
    const std::string& body() const { return text_; }
    const char* EndLine() const { return endLine_; }

private:
    Replay replay_;
    std::string text_;
    char endLine_[32] = "end 0\n";
};

// Plays a replay back: the frame times, the clock and the events in the recorded order.
class ReplayPlayback {
public:
    explicit ReplayPlayback(Replay replay) : replay_(std::move(replay)) {}

    bool done() const { return frame_ >= replay_.frames; }
    // Moves to the next frame; its real time (the clock is then clock()).
    double BeginFrame();
    int64_t clock() const { return clock_; }
    // The recorded events of the current frame (Engine::Input::SetScript).
    std::vector<Engine::InputEvent> Events();
    const Replay& replay() const { return replay_; }

private:
    Replay replay_;
    long frame_ = 0;  // the frame BeginFrame moves to next
    size_t nextSeconds_ = 0, nextClock_ = 0, nextEvent_ = 0;
    double seconds_ = 1.0 / 60.0;
    int64_t clock_ = 0;
};

// The clock the game reads during a recorded or replayed run: one reading per frame, set before
// the frame (so every read within a frame agrees, and a replay reads what the recording read).
class FrameClock final : public Platform::Clock {
public:
    Platform::DateTime Now() const override { return now_; }
    void Set(int64_t seconds) { now_ = {seconds}; }

private:
    Platform::DateTime now_;
};

}  // namespace Kestrune::Player
