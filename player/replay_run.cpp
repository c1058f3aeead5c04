// Recording and replaying a player run: the replay file read and checked, the data folder made
// for it, and the hooks that feed the frame time, the clock and the input.
#include "player/replay_run.h"

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/world.h"
#include "framework/security.h"
#include "platform/storage.h"

namespace Kestrune::Player {

namespace {

// Carries a run between the game and its replay file. PrepareReplay turns a file into options, a
// seed and a data folder; the constructor and then Attach set up the recorder, the frame clock and
// the input hooks. From then on FrameTime has to run at the start of each frame, since it moves
// the clock and opens the recorder's frame. Live and replayed runs both fill the recorder, so Save
// can write either.
constexpr const char* kSaveName = "save.dat";

int Refuse(int code, const std::string& line) {
    std::fprintf(stderr, "kestrune: %s\n", line.c_str());
    return code;
}

}  // namespace

int RunRecording::PrepareReplay(PlayerOptions& o, const std::string& content, std::optional<Replay>& replay,
                                std::string& madeFolder) {
    namespace fs = std::filesystem;
    std::ifstream in(o.replay, std::ios::binary);
    if (!in) return Refuse(2, "cannot read the replay " + o.replay);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    replay = ParseReplay(text.str(), error);
    if (!replay) return Refuse(2, o.replay + ": not a replay file: " + error);
    const std::string version = ContentVersion(content);
    if (replay->content != version) {
        return Refuse(1, o.replay + " was recorded with other content (version " + replay->content + "; " +
                             content + " is version " + version + "): it cannot be replayed");
    }
    if (std::string bad = ApplyPlayOptionWords(replay->options, o); !bad.empty())
        return Refuse(2, o.replay + ": " + bad);
    o.seed = replay->seed;

    std::error_code ec;
    if (o.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "kestrune-replay.XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so pattern holds the real folder name
        // afterwards. madeFolder is set only on this path, which lets the caller tell a folder
        // made here from one named in the options.
        if (::mkdtemp(pattern.data()) == nullptr)
            return Refuse(1, "cannot make a data folder for the replay");
        madeFolder = o.dataDir = pattern;
    } else if (fs::exists(fs::path(o.dataDir) / kSaveName, ec)) {
        return Refuse(2, "--replay starts from the recorded profile; give an empty --data-dir (" + o.dataDir +
                             " holds a save.dat)");
    }
    // With an empty recorded profile no save is written, and the folder stays without a save.dat.
    if (!replay->profile.empty()) {
        fs::create_directories(o.dataDir, ec);
        std::ofstream save(fs::path(o.dataDir) / kSaveName, std::ios::binary | std::ios::trunc);
        // Attach records the profile as decrypted JSON, so it is encrypted again to give save.dat
        // its usual form.
        save << Security::Encrypt(replay->profile);
        if (!save) return Refuse(1, "cannot write the replay's starting profile into " + o.dataDir);
    }
    return 0;
}

RunRecording::RunRecording(const PlayerOptions& options, const std::string& content,
                           std::optional<Replay> replay) {
    if (replay) {
        // Copied before the move below takes the replay's contents; Attach builds the new recorder
        // from header_.
        header_ = *replay;
        playback_.emplace(std::move(*replay));
    } else {
        header_.seed = options.seed;
        header_.content = ContentVersion(content);
        header_.options = PlayOptionWords(options);
    }
}

void RunRecording::Attach(Engine::World& world, Platform::Storage& storage) {
    int64_t start = system_.Now().seconds;
    if (playback_) {
        if (!playback_->replay().clock.empty()) start = playback_->replay().clock.front().second;
    } else if (std::optional<std::string> text = storage.ReadText(kSaveName)) {
        // The record as one compact line; an unreadable file is a new player in the replay too
        // (the recorded run sets it aside and starts one).
        if (DecryptResult plain = Security::Decrypt(*text)) {
            const nlohmann::ordered_json json = nlohmann::ordered_json::parse(plain.Text(), nullptr, false);
            if (!json.is_discarded()) header_.profile = json.dump();
        }
    }
    // The recorder starts from header_, so the profile has to be filled in first. FrameTime and
    // Save dereference recorder_ and need Attach to have run.
    recorder_.emplace(header_);
    clock_.Set(start);
    installClock_.emplace(clock_);
    // The hooks keep a pointer to this object, so it has to outlive their use by the world's
    // input.
    world.input().SetRecorder(
        [this](const std::vector<Engine::InputEvent>& events) { recorder_->NoteEvents(events); });
    if (playback_) world.input().SetScript([this] { return playback_->Events(); });
}

double RunRecording::FrameTime(double measured) {
    double seconds = measured;
    if (playback_) {
        seconds = playback_->BeginFrame();
        clock_.Set(playback_->clock());
    } else if (recorder_->frames() > 0) {
        clock_.Set(system_.Now().seconds);  // the first frame keeps the reading the start-up used
    }
    recorder_->BeginFrame(seconds, clock_.Now().seconds);
    return seconds;
}

bool RunRecording::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << recorder_->Text();
    // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in
    // the test below.
    out.close();
    // Refuse returns 1 here, and 1 == 0 gives the false that reports failure.
    if (!out) return Refuse(1, "cannot write the replay " + path) == 0;
    return true;
}

}  // namespace Kestrune::Player
