// Replays: the file reads back exactly what was written and refuses what is not one; the engine's
// input snapshot is recorded and played back event for event; end to end, a bot run of three
// levels replays to a byte-identical report, other content is refused, and a fatal error leaves
// a crash report that is itself a replay.
#include "player/replay.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/input.h"
#include "platform/assert.h"
#include "player/crash_report.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace Kestrune::Player {
namespace {

using Engine::InputEvent;
using Kind = InputEvent::Kind;

// Takes a Replay through its text form and back: FormatReplay writes the lines, and ParseReplay
// reads them or returns nothing and fills `error`. ReplayRecorder and ReplayPlayback meet
// Engine::Input through two hooks, one receiving the events of a snapshot and one supplying them,
// with BeginFrame called before the snapshot on both sides. The later tests let another process do
// the running or crashing and judge it by its exit, its output and the files it leaves in a
// temporary folder.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The crash report the player left in `folder` ("crash-..."), or an empty path.
std::filesystem::path CrashReportIn(const std::filesystem::path& folder) {
    // The iterator has no fixed order and throws if the folder does not exist. With several
    // reports in one folder any of them could come back, so each test uses a fresh folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("crash-", 0) == 0) return entry.path();
    // Callers check empty() before they read the file, so a missing report fails with a clear
    // message.
    return {};
}

Replay Sample() {
    Replay r;
    r.seed = 42;
    r.content = "0123456789abcdef";
    r.options = {"--autoplay", "--levels", "3"};
    r.profile = R"({"level":4,"skins":["Boy"]})";
    r.frames = 10;
    // The list is sparse: the ten frames have only two entries for their length, at frames 0 and
    // 5, and two for the clock, at 0 and 7. 0.1 has no exact binary form, so it shows up any
    // rounding in the text.
    r.frameSeconds = {{0, 1.0 / 60.0}, {5, 0.1}};
    r.clock = {{0, 1798991630}, {7, 1798991631}};
    // Events are in rising frame order, and frames 2 and 3 hold two each, so the order inside a
    // frame is covered too. 480.1 and 1e-7 would not survive being written with a few decimals.
    r.events = {{2, {Kind::PointerDown, {}, {}, 0, {270.25f, 480.1f}}},
                {2, {Kind::PointerMove, {}, {}, 0, {-3.5f, 1e-7f}}},
                {3, {Kind::KeyDown, Engine::Key::Escape, {}, 0, {}}},
                {3, {Kind::Back, {}, {}, 0, {}}},
                {9, {Kind::Touch, {}, Engine::TouchPhase::Moved, 2, {1.0f, 2.0f}}}};
    return r;
}

TEST(Replay, TheFileReadsBackExactly) {
    // The default Replay covers the empty case: no frames, no events and empty strings.
    for (Replay r : {Sample(), Replay{}}) {
        std::string error;
        const auto back = ParseReplay(FormatReplay(r), error);
        ASSERT_TRUE(back) << error << "\n" << FormatReplay(r);
        // Equality is exact, so the text must carry full precision. The table in the next test
        // shows how: 0.1 is written as the hexadecimal 0x1.999999999999ap-4.
        EXPECT_EQ(*back, r);
        r.crash = "SIGSEGV (invalid memory access)";
        EXPECT_EQ(*ParseReplay(FormatReplay(r), error), r);
    }
}

TEST(Replay, WhatIsNotAReplayIsRefusedNamingTheLine) {
    const std::string good = FormatReplay(Sample());
    struct Case {
        std::string text;
        std::string error;
    };
    // If `line` is not in the text, find gives npos and erase throws std::out_of_range, so a row
    // that has fallen out of step with the format fails instead of testing the good text.
    auto without = [&](std::string_view line) {
        std::string t = good;
        t.erase(t.find(line), line.size());
        return t;
    };
    // Changes the first match only, and throws like `without` when there is none.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    for (const Case& c : {
             Case{"", "line 1: not a kestrune replay"},
             Case{replaced("seed 42", "seed x"), "line 2: expected 'seed N'"},
             Case{replaced("options --autoplay", "options  --autoplay"),
                  "line 4: expected 'options' and words"},
             Case{without("end 10\n"), "no 'end N' line (cut short?)"},
             Case{good + "e 11 back\n", "line 16: text after 'end'"},
             Case{replaced("end 10", "end 9"), "line 15: expected a d, c, e, crash or end line"},
             Case{replaced("e 3 back", "e 1 back"), "line 11: expected"},
             Case{replaced("e 3 keydown 39", "e 3 keydown 9999"), "line 10: expected"},
             Case{replaced("e 3 back", "e 3 jump"), "line 11: expected"},
             Case{replaced("d 5 0x1.999999999999ap-4", "d 5 nan"), "line 12: expected"},
         }) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error << "\nwanted: " << c.error;
    }
}

// The snapshot's events go to the recorder; a replay's script replaces the live input.
TEST(Replay, TheInputSnapshotIsRecordedAndPlayedBackEventForEvent) {
    Replay header;
    ReplayRecorder recorder(header);
    Engine::Input live;
    // The hook holds a reference to the recorder, so the recorder is declared first and outlives
    // the input.
    live.SetRecorder([&](const std::vector<InputEvent>& events) { recorder.NoteEvents(events); });
    // BeginFrame opens the frame that the next snapshot's events are noted under, so it has to
    // come before Snapshot.
    recorder.BeginFrame(1.0 / 60.0, 100);
    live.FeedPointerDown({10.0f, 20.0f});
    live.FeedKeyDown(Engine::Key::N);
    live.Snapshot();
    recorder.BeginFrame(1.0 / 60.0, 100);
    live.Snapshot();  // a quiet frame
    recorder.BeginFrame(1.0 / 30.0, 101);
    live.FeedPointerMove({15.0f, 25.0f});
    live.FeedPointerUp({15.0f, 25.0f});
    live.Snapshot();
    EXPECT_EQ(recorder.frames(), 3);

    std::string error;
    // The recording passes through its text here, so the comparison below covers the file format
    // as well as the two hooks.
    const auto read = ParseReplay(recorder.Text(), error);
    ASSERT_TRUE(read) << error;
    ReplayPlayback playback(*read);
    Engine::Input replayed;
    // Snapshot asks this script for its events, and the playback answers for the frame opened
    // last. Calling Snapshot before BeginFrame would hand out the wrong frame's events.
    replayed.SetScript([&] { return playback.Events(); });
    const std::vector<double> seconds{1.0 / 60.0, 1.0 / 60.0, 1.0 / 30.0};
    const std::vector<int64_t> clock{100, 100, 101};
    for (size_t frame = 0; frame < 3; ++frame) {
        ASSERT_FALSE(playback.done());
        EXPECT_EQ(playback.BeginFrame(), seconds[frame]);
        EXPECT_EQ(playback.clock(), clock[frame]);
        replayed.FeedPointerDown({999.0f, 999.0f});  // live input is dropped while replaying
        replayed.Snapshot();
        if (frame == 0) {
            EXPECT_TRUE(replayed.pointerDown());
            EXPECT_TRUE(replayed.keyDown(Engine::Key::N));
            // Had the live press above got through, this would read 999, 999.
            EXPECT_EQ(replayed.pointerPosition(), glm::vec2(10.0f, 20.0f));
        }
        if (frame == 1) {
            // A press counts as down for one snapshot only, so the quiet frame must not repeat it.
            EXPECT_FALSE(replayed.pointerDown());
        }
        if (frame == 2) {
            EXPECT_TRUE(replayed.pointerUp());
            EXPECT_EQ(replayed.pointerPosition(), glm::vec2(15.0f, 25.0f));
        }
    }
    EXPECT_TRUE(playback.done());
}

// Puts --headless before the caller's arguments, so these runs need no window. The command goes
// through a shell, so callers quote the paths in `args` themselves.
Testing::CommandRun Player(const std::string& args) {
    return Testing::RunCommand(
        fmt::format("ASAN_OPTIONS=detect_leaks=0 '{}' --headless {}", KESTRUNE_PLAYER_EXE, args));
}

TEST(Replay, ABotRunOfThreeLevelsReplaysToTheSameReport) {
    Testing::TempFolder folder;
    const auto path = [&](const char* name) { return (folder.path() / name).string(); };
    // A profile to start from, so the replay has to bring it along.
    std::filesystem::create_directories(path("data"));
    // The doubled braces are fmt's escape for single ones, so the tool receives
    // {"level":2,"nCoins":500} on its input and writes it as the save file. The folder has to
    // exist before that.
    ASSERT_EQ(
        Testing::RunCommand(fmt::format("printf '%s' '{{\"level\":2,\"nCoins\":500}}' | '{}' save write '{}'",
                                        KESTRUNE_TOOL_EXE, path("data/save.dat")))
            .code,
        0);
    const Testing::CommandRun recorded =
        Player(fmt::format("--autoplay --levels 3 --seed 7 --data-dir '{}' --report '{}' --record '{}'",
                           path("data"), path("recorded.json"), path("run.replay")));
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const std::string replayText = ReadFile(path("run.replay"));
    // The newlines on both sides make this match a whole line, so "seed 70" would not pass.
    EXPECT_NE(replayText.find("\nseed 7\n"), std::string::npos);
    EXPECT_NE(replayText.find("\"level\":2"), std::string::npos) << "the starting profile is kept";

    // No seed, level count or data folder is given here, so the run has to take what it needs from
    // the recording.
    const Testing::CommandRun replayed =
        Player(fmt::format("--replay '{}' --report '{}'", path("run.replay"), path("replayed.json")));
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    const std::string report = ReadFile(path("recorded.json"));
    // ReadFile gives an empty string for a missing file, and two missing reports would compare
    // equal. This check rules that out first.
    ASSERT_NE(report.find("\"levels\""), std::string::npos) << report;
    EXPECT_EQ(ReadFile(path("replayed.json")), report) << "the replay reaches the same state, byte for byte";

    // The same run over changed content says so and stops.
    const auto content = folder.path() / "content";
    std::filesystem::copy(KESTRUNE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    // One extra newline is enough to make the content count as different. The temporary stream
    // closes at the end of the statement, so the change is on disk before the player starts.
    std::ofstream(content / "Levels.csv", std::ios::app) << "\n";
    const Testing::CommandRun other =
        Player(fmt::format("--replay '{}' --content '{}'", path("run.replay"), content.string()));
    EXPECT_EQ(other.code, 1) << other.output;
    EXPECT_NE(other.output.find("was recorded with other content"), std::string::npos) << other.output;
}

// The shell starts the player in the background and looks for save.dat up to 200 times, 0.05 s
// apart, so for about 10 s. It then waits 0.2 s more, sends the signal and prints the status from
// wait. handle_segv=0 keeps AddressSanitizer from handling the signal in place of the player.
TEST(Replay, AFatalSignalLeavesACrashReportThatReplays) {
    Testing::TempFolder folder;
    const std::string data = (folder.path() / "data").string();
    // The bot plays on past its first save; a SIGSEGV from outside takes the same way out as one
    // from inside.
    const Testing::CommandRun run = Testing::RunCommand(
        fmt::format("(ASAN_OPTIONS=detect_leaks=0:handle_segv=0 '{}' --headless "
                    "--autoplay --levels 1000 --data-dir '{}' & "
                    "pid=$!; for i in $(seq 200); do [ -f '{}/save.dat' ] && break; sleep 0.05; done; "
                    "sleep 0.2; kill -SEGV $pid; wait $pid; echo status $?)",
                    KESTRUNE_PLAYER_EXE, data, data));
    // A shell reports death by signal n as 128 + n, which is 139 for signal 11. The player must
    // therefore still die of the signal after writing its report, not exit normally.
    EXPECT_NE(run.output.find(fmt::format("status {}", 128 + SIGSEGV)), std::string::npos) << run.output;
    EXPECT_NE(
        run.output.find("kestrune: the crash report (a replay of the run so far) is " + data + "/crash-"),
        std::string::npos)
        << run.output;
    const std::filesystem::path report = CrashReportIn(data);
    ASSERT_FALSE(report.empty()) << run.output;
    std::string error;
    const auto crash = ParseReplay(ReadFile(report), error);
    ASSERT_TRUE(crash) << error;
    EXPECT_EQ(crash->crash, "SIGSEGV (invalid memory access)");
    EXPECT_GT(crash->frames, 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "save.dat"))
        << "nothing the player needs goes";

    // The signal came from outside and is not part of the recorded input, so the replay runs to
    // its end and exits with 0.
    const Testing::CommandRun replayed = Player(fmt::format("--replay '{}'", report.string()));
    EXPECT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_NE(replayed.output.find(fmt::format("headless: {} frames", crash->frames)), std::string::npos)
        << replayed.output;
}

TEST(ReplayDeathTest, AnUncaughtExceptionIsWrittenWithItsMessage) {
    Testing::TempFolder folder;
    ReplayRecorder recorder(Replay{});
    recorder.BeginFrame(0.5, 1);
    // EXPECT_DEATH runs the block in a child process, so the handler and the crash stay out of the
    // test process. The report gets back through the folder on disk.
    EXPECT_DEATH(
        {
            InstallCrashReport(recorder, folder.path().string());
            // Thrown where nothing catches it: std::terminate, as for an exception out of main.
            std::thread([] { throw std::runtime_error("the card kind\n12345 is unknown"); }).join();
        },
        "crash report");
    const std::filesystem::path report = CrashReportIn(folder.path());
    ASSERT_FALSE(report.empty());
    std::string error;
    const auto crash = ParseReplay(ReadFile(report), error);
    ASSERT_TRUE(crash) << error;
    EXPECT_NE(crash->crash.find("uncaught exception"), std::string::npos) << crash->crash;
    // The newline in the thrown message has become a space: the replay format is read line by
    // line, so the crash text must fit on one line.
    EXPECT_NE(crash->crash.find("the card kind 12345 is unknown"), std::string::npos) << crash->crash;
    // The one BeginFrame call before the crash is the one frame in the report.
    EXPECT_EQ(crash->frames, 1);
}

#if defined(KESTRUNE_ASSERTS)
TEST(ReplayDeathTest, AFailedAssertIsWrittenWithItsMessage) {
    Testing::TempFolder folder;
    ReplayRecorder recorder(Replay{});
    recorder.BeginFrame(0.5, 1);
    EXPECT_DEATH(
        {
            InstallCrashReport(recorder, folder.path().string());
            const int balance = -1;
            KESTRUNE_ASSERT(balance >= 0, "the coin balance went below 0");
        },
        "crash report");
    const std::filesystem::path report = CrashReportIn(folder.path());
    ASSERT_FALSE(report.empty());
    std::string error;
    const auto crash = ParseReplay(ReadFile(report), error);
    ASSERT_TRUE(crash) << error;
    EXPECT_NE(crash->crash.find("assertion failed at "), std::string::npos) << crash->crash;
    // The text joins the failed expression and the message with " -- ", so both can be read from
    // the report alone.
    EXPECT_NE(crash->crash.find("balance >= 0 -- the coin balance went below 0"), std::string::npos)
        << crash->crash;
}
#endif

}  // namespace
}  // namespace Kestrune::Player
