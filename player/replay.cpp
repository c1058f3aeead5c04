// The replay file: writing it line by line as a run goes, reading it back strictly (a file that
// is not one is refused with the line that is wrong, never half played).
#include "player/replay.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace Kestrune::Player {

namespace {

using Engine::InputEvent;
using Kind = InputEvent::Kind;

// Converts a run between a Replay, its text form and a frame-by-frame feed. ReplayRecorder appends
// lines as frames pass and FormatReplay writes a finished Replay, both using HeaderText and
// EventLine; ParseReplay reads the text back, and ReplayPlayback hands it out again. Durations and
// clock readings are recorded only when they change, so readers carry the last value forward. In
// recording and in playback BeginFrame comes first in a frame, because the events that follow
// belong to the frame it opened. ContentVersion gives the content fingerprint that a header can
// carry.
constexpr std::string_view kMagic = "kestrune-replay 1";
// The order must match the values of Kind: EventLine uses the kind as an index here and ParseEvent
// casts the index back, so moving a name changes the meaning of files already written.
constexpr std::array<std::string_view, 7> kKindNames{"down",  "move", "up",   "keydown",
                                                     "keyup", "back", "touch"};
// Phases are stored as numbers; ParseEvent accepts 0 to 4 and refuses others before the cast to
// TouchPhase.
constexpr int kTouchPhases = 5;  // Began .. Canceled

// The number of words depends on the kind, and ParseEvent insists on it: 3 for back, 4 for keys, 5
// for pointer events, 7 for touch. A key event reads like "e 12 keydown 5".
std::string EventLine(long frame, const InputEvent& e) {
    const auto name = kKindNames[static_cast<size_t>(e.kind)];
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            return fmt::format("e {} {} {}\n", frame, name, static_cast<int>(e.key));
        case Kind::Back:
            return fmt::format("e {} {}\n", frame, name);
        case Kind::Touch:
            return fmt::format("e {} {} {} {} {:a} {:a}\n", frame, name, e.finger, static_cast<int>(e.phase),
                               e.position.x, e.position.y);
        default:
            return fmt::format("e {} {} {:a} {:a}\n", frame, name, e.position.x, e.position.y);
    }
}

// ParseReplay finds these five lines by position, so their order is fixed. Content, profile and
// option words must hold no newline, and a word with a space would come back as two. Without
// options the line is "options " with its trailing space, which the parser requires.
std::string HeaderText(const Replay& r) {
    std::string options;
    for (size_t i = 0; i < r.options.size(); ++i)
        options += (i == 0 ? "" : " ") + r.options[i];
    return fmt::format("{}\nseed {}\ncontent {}\noptions {}\nprofile {}\n", kMagic, r.seed, r.content,
                       options, r.profile);
}

// Splits a line into words at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    // With <= an empty line still yields one empty word, so w[0] exists for ParseFrameLine. Double
    // or trailing spaces yield empty words too: "a " gives "a" and "".
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

// Succeeds only if the number fills the whole word; empty text and overflow fail.
template <class T>
bool Whole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A hexadecimal (or decimal) float as written by "{:a}"; finite only.
template <class T>
bool Real(std::string_view text, T& out) {
    // The length limit is far above what one "{:a}" number needs and bounds the copy below, which
    // strtod needs for its terminating zero.
    if (text.empty() || text.size() > 64) return false;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
    // The limit also keeps the cast below in range when T is float, whose largest value is about
    // 3.4e38.
    if (std::abs(value) > 1e30) return false;  // no pixel or frame time is this large
    out = static_cast<T>(value);
    return true;
}

// The caller must have made sure of at least three words, because w[2] is read at once. `e` may be
// partly filled when the answer is false.
bool ParseEvent(const std::vector<std::string_view>& w, InputEvent& e) {
    const auto kind = std::find(kKindNames.begin(), kKindNames.end(), w[2]);
    if (kind == kKindNames.end()) return false;
    e.kind = static_cast<Kind>(kind - kKindNames.begin());
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp: {
            int key = 0;
            // The word count is tested first so that w[3] exists, and the range before the cast,
            // so key 0 and numbers from Count up never become a Key.
            if (w.size() != 4 || !Whole(w[3], key) || key <= 0 || key >= static_cast<int>(Engine::Key::Count))
                return false;
            e.key = static_cast<Engine::Key>(key);
            return true;
        }
        case Kind::Back:
            return w.size() == 3;
        case Kind::Touch: {
            int phase = 0;
            if (w.size() != 7 || !Whole(w[3], e.finger) || !Whole(w[4], phase) || phase < 0 ||
                phase >= kTouchPhases)
                return false;
            e.phase = static_cast<Engine::TouchPhase>(phase);
            return Real(w[5], e.position.x) && Real(w[6], e.position.y);
        }
        default:
            return w.size() == 5 && Real(w[3], e.position.x) && Real(w[4], e.position.y);
    }
}

// One line of the frame part; false when it is not one (or its frame goes back).
bool ParseFrameLine(std::string_view line, Replay& r, bool& ended) {
    const std::vector<std::string_view> w = Words(line);
    // Handled before the frame number because a crash line has none. The message is cut from the
    // line, not the words, to keep its spaces; the min stops substr from throwing on a bare
    // "crash", which is shorter than 6.
    if (w[0] == "crash") {
        r.crash = std::string(line.substr(std::min<size_t>(6, line.size())));
        return true;
    }
    long frame = 0;
    if (w.size() < 2 || !Whole(w[1], frame) || frame < 0) return false;
    // Gives -1 for an empty list, so frame 0 passes the "later than the last" tests below.
    const auto last = [](const auto& list) { return list.empty() ? -1L : list.back().first; };
    if (w[0] == "end") {
        // Frames count from 0, so the total must exceed the highest frame named: after an event of
        // frame 12 the least valid line is "end 13".
        const long lastFrame = std::max({last(r.frameSeconds), last(r.clock), last(r.events)});
        if (w.size() != 2 || frame <= lastFrame) return false;
        r.frames = frame;
        ended = true;
        return true;
    }
    if (w[0] == "d") {
        double seconds = 0.0;
        // Strictly later than the previous d line: a frame has at most one duration. Clock lines
        // follow the same rule against their own list.
        if (w.size() != 3 || !Real(w[2], seconds) || seconds < 0.0 || frame <= last(r.frameSeconds))
            return false;
        r.frameSeconds.emplace_back(frame, seconds);
        return true;
    }
    if (w[0] == "c") {
        int64_t seconds = 0;
        if (w.size() != 3 || !Whole(w[2], seconds) || frame <= last(r.clock)) return false;
        r.clock.emplace_back(frame, seconds);
        return true;
    }
    InputEvent e;
    // Uses < where d and c use <=, since one frame can hold several events. The size test has to
    // stand before ParseEvent.
    if (w[0] != "e" || w.size() < 3 || frame < last(r.events) || !ParseEvent(w, e)) return false;
    r.events.emplace_back(frame, e);
    return true;
}

}  // namespace

std::string ContentVersion(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code forms report a failed step instead of throwing; such an error ends the loop
    // and leads to the empty result below.
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec || files.empty()) return {};
    // Directory iteration has no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!hash || EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) != 1) return {};
    for (const fs::path& file : files) {
        // Relative with forward slashes, so the folder's own location does not enter the hash.
        const std::string name = fs::relative(file, contentDir, ec).generic_string();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        // The lengths mark where name and bytes end. Without them file "ab" holding "c" and file
        // "a" holding "bc" would both feed "abc"; with them they feed "2:1:abc" and "1:2:abc".
        const std::string sizes = fmt::format("{}:{}:", name.size(), text.size());
        EVP_DigestUpdate(hash.get(), sizes.data(), sizes.size());
        EVP_DigestUpdate(hash.get(), name.data(), name.size());
        EVP_DigestUpdate(hash.get(), text.data(), text.size());
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(hash.get(), digest.data(), &length) != 1 || length < 8) return {};
    std::string hex;
    // The first 8 bytes of the digest make the 16 digits; the 02 keeps leading zeros, so byte 5
    // becomes "05".
    for (unsigned int i = 0; i < 8; ++i)
        hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::string FormatReplay(const Replay& r) {
    std::string text = HeaderText(r);
    // The three lists merged in frame order: times, then the clock, then the events of a frame.
    size_t s = 0, c = 0, e = 0;
    while (s < r.frameSeconds.size() || c < r.clock.size() || e < r.events.size()) {
        // A used-up list counts as LONG_MAX, so the remaining ones win the comparison.
        const long fs = s < r.frameSeconds.size() ? r.frameSeconds[s].first : LONG_MAX;
        const long fc = c < r.clock.size() ? r.clock[c].first : LONG_MAX;
        const long fe = e < r.events.size() ? r.events[e].first : LONG_MAX;
        // The <= tests settle ties: with heads d 0, c 0 and e 0, the duration goes out first, then
        // the clock, then the event.
        if (fs <= fc && fs <= fe) {
            text += fmt::format("d {} {:a}\n", fs, r.frameSeconds[s++].second);
        } else if (fc <= fe) {
            text += fmt::format("c {} {}\n", fc, r.clock[c++].second);
        } else {
            text += EventLine(fe, r.events[e++].second);
        }
    }
    if (!r.crash.empty()) text += "crash " + r.crash + "\n";
    return text + fmt::format("end {}\n", r.frames);
}

std::optional<Replay> ParseReplay(std::string_view text, std::string& error) {
    Replay r;
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline still counts, and a final newline adds no empty line. The
        // views point into `text`; what the Replay keeps is copied.
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    auto fail = [&](size_t line, std::string_view what) {
        error = fmt::format("line {}: {}", line + 1, what);
        return std::nullopt;
    };
    if (lines.size() < 5 || lines[0] != kMagic)
        return fail(0, "not a kestrune replay (no 'kestrune-replay 1')");
    // The key must be followed by a space, so "options " yields an empty value while a bare
    // "options" is refused.
    auto field = [&](size_t i, std::string_view key) -> std::optional<std::string_view> {
        if (lines[i].substr(0, key.size() + 1) != std::string(key) + " ") return std::nullopt;
        return lines[i].substr(key.size() + 1);
    };
    const auto seed = field(1, "seed");
    if (!seed || !Whole(*seed, r.seed)) return fail(1, "expected 'seed N'");
    const auto content = field(2, "content");
    if (!content) return fail(2, "expected 'content VERSION'");
    r.content = std::string(*content);
    const auto options = field(3, "options");
    if (!options) return fail(3, "expected 'options ...'");
    // Words returns one empty word for empty text, which the loop would refuse, so a run without
    // options skips it.
    if (!options->empty()) {
        for (std::string_view word : Words(*options)) {
            // Command-line words: never empty (two spaces in a row), no control characters.
            if (word.empty() ||
                std::any_of(word.begin(), word.end(), [](char c) { return c >= 0 && c < ' '; }))
                return fail(3, "expected 'options' and words separated by single spaces");
            r.options.emplace_back(word);
        }
    }
    const auto profile = field(4, "profile");
    if (!profile) return fail(4, "expected 'profile JSON'");
    r.profile = std::string(*profile);
    bool ended = false;
    for (size_t i = 5; i < lines.size(); ++i) {
        // Tested before the line is parsed, so even an empty line after "end" is refused.
        if (ended) return fail(i, "text after 'end'");
        if (!ParseFrameLine(lines[i], r, ended))
            return fail(i, "expected a d, c, e, crash or end line in frame order");
    }
    if (!ended) return fail(lines.size() - 1, "the replay has no 'end N' line (cut short?)");
    return r;
}

// ---------------------------------------------------------------- recording

ReplayRecorder::ReplayRecorder(Replay header) : replay_(std::move(header)) {
    // Only seed, content, options and profile are taken from the header; run data in it is dropped
    // so that numbering starts at 0 and replay_ agrees with text_.
    replay_.frames = 0;
    replay_.frameSeconds.clear();
    replay_.clock.clear();
    replay_.events.clear();
    replay_.crash.clear();
    text_ = HeaderText(replay_);
}

void ReplayRecorder::BeginFrame(double seconds, int64_t clock) {
    // The frame's number is the count before it, so `frames` is one ahead until the next call.
    const long frame = replay_.frames++;
    // Written only on change: three frames of 1/60 s and then one of 1/30 s give a "d 0" and a "d
    // 3" line.
    if (replay_.frameSeconds.empty() || replay_.frameSeconds.back().second != seconds) {
        replay_.frameSeconds.emplace_back(frame, seconds);
        text_ += fmt::format("d {} {:a}\n", frame, seconds);
    }
    if (replay_.clock.empty() || replay_.clock.back().second != clock) {
        replay_.clock.emplace_back(frame, clock);
        text_ += fmt::format("c {} {}\n", frame, clock);
    }
    // Renewed each frame so that EndLine() is ready without formatting. The limit leaves one byte
    // for the terminator; even a 19-digit count takes only 4 + 19 + 1 = 24 characters.
    fmt::format_to_n(endLine_, sizeof(endLine_) - 1, "end {}\n", replay_.frames).out[0] = '\0';
}

void ReplayRecorder::NoteEvents(const std::vector<Engine::InputEvent>& events) {
    // BeginFrame has already counted the current frame, hence the minus 1; events noted before the
    // first frame go to frame 0.
    const long frame = replay_.frames > 0 ? replay_.frames - 1 : 0;
    for (const Engine::InputEvent& e : events) {
        replay_.events.emplace_back(frame, e);
        text_ += EventLine(frame, e);
    }
}

// The crash line goes before the end line because ParseReplay refuses text after "end". `crash`
// must be a single line.
std::string ReplayRecorder::Text(std::string_view crash) const {
    std::string text = text_;
    if (!crash.empty()) text += "crash " + std::string(crash) + "\n";
    return text + endLine_;
}

// ---------------------------------------------------------------- playback

double ReplayPlayback::BeginFrame() {
    const long frame = frame_++;
    // Takes over entries that are due and otherwise keeps the last value: with entries at 0 and 3,
    // frames 1 and 2 repeat the first. Before any entry is due the duration is the initial 1/60 s.
    while (nextSeconds_ < replay_.frameSeconds.size() && replay_.frameSeconds[nextSeconds_].first <= frame)
        seconds_ = replay_.frameSeconds[nextSeconds_++].second;
    while (nextClock_ < replay_.clock.size() && replay_.clock[nextClock_].first <= frame)
        clock_ = replay_.clock[nextClock_++].second;
    return seconds_;
}

std::vector<Engine::InputEvent> ReplayPlayback::Events() {
    std::vector<Engine::InputEvent> events;
    // BeginFrame has moved frame_ on, so the current frame is one less; before the first
    // BeginFrame this is -1 and no event is due. nextEvent_ advances as events are handed out, so
    // a second call in the same frame returns an empty list.
    const long frame = frame_ - 1;
    while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].first <= frame)
        events.push_back(replay_.events[nextEvent_++].second);
    return events;
}

}  // namespace Kestrune::Player
