// Checking sound recipes: every field is read through Reader, which knows the JSON pointer of
// the value it looks at, so each complaint names the exact place.
#include "platform/audio/sound_recipe_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Kestrune::Platform {

std::string_view WaveformName(Waveform waveform) {
    switch (waveform) {
        case Waveform::Sine:
            return "sine";
        case Waveform::Square:
            return "square";
        case Waveform::Saw:
            return "saw";
        case Waveform::Triangle:
            return "triangle";
        case Waveform::Noise:
            return "noise";
    }
    // Reached only by a value outside the enumerators, since the switch returns for every named
    // one.
    return "?";
}

// Takes the latest end, not the sum, because voices may overlap: delays 0 and 0.1 with durations
// 0.3 and 0.05 give 0.3. No voices gives 0.
double SoundRecipe::Length() const {
    double end = 0.0;
    for (const Voice& v : voices)
        end = std::max(end, v.delay + v.duration);
    return end;
}

namespace {

using nlohmann::json;

// Thrown inside this file only; turned into the one error line.
struct BadContent {
    std::string pointer;
    std::string expected;
};

// JSON Pointer reserves "/" as its separator and "~" as its escape sign, so a key such as "a/b"
// must appear as "a~1b". Each character is replaced once on its way to the output, so an escape
// just written is not escaped again.
std::string EscapePointerToken(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// A view of one JSON value together with its path from the root. It refers to the value without
// owning it, so the parsed document has to outlive every Reader made from it.
class Reader {
public:
    Reader(const json& value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {}

    const json& value() const { return value_; }
    const std::string& pointer() const { return pointer_; }
    // Leaves by exception, so the first bad value ends the whole recipe and callers need no return
    // path after it. The root's empty pointer is shown as "/".
    [[noreturn]] void Fail(std::string expected) const {
        throw BadContent{pointer_.empty() ? "/" : pointer_, std::move(expected)};
    }

    // Requires an object whose keys are all in `allowed`.
    void RequireObject(std::initializer_list<std::string_view> allowed, std::string_view what) const {
        if (!value_.is_object()) Fail(fmt::format("expected an object ({})", what));
        for (const auto& item : value_.items()) {
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                // The complaint is raised from a Reader on the offending key, so a stray "volum"
                // in the first voice is reported at /voices/0/volum and not at the voice.
                Reader(item.value(), Child(item.key()))
                    .Fail(fmt::format("unknown key (expected one of {})", fmt::join(allowed, ", ")));
            }
        }
    }
    // True also for a key whose value is null, so an explicit null goes on to the field's check
    // and is refused there; it does not select the default.
    bool Has(std::string_view key) const { return value_.contains(key); }
    Reader Field(std::string_view key) const {
        // Static because the returned Reader keeps a reference to it after this call ends.
        // Required fields can thus be read without asking Has first: the null fails their type
        // check, and the error carries the pointer the key would have had.
        static const json kMissing;  // null: reads as "missing" in every check below
        auto it = value_.find(key);
        return Reader(it == value_.end() ? kMissing : *it, Child(key));
    }
    // Callers check for an array and stay below its size first; at() would otherwise throw a
    // library exception, which ParseSoundRecipe does not turn into an error line at this stage.
    Reader Element(size_t index) const { return Reader(value_.at(index), Child(std::to_string(index))); }

    double Number(std::string_view expected) const {
        if (!value_.is_number()) Fail(std::string(expected));
        return value_.get<double>();
    }

private:
    std::string Child(std::string_view token) const { return pointer_ + "/" + EscapePointerToken(token); }

    const json& value_;
    std::string pointer_;
};

double NumberAbove0(const Reader& r) {
    const double v = r.Number("expected a number > 0");
    if (v <= 0.0) r.Fail("expected a number > 0");
    return v;
}

double NumberAtLeast0(const Reader& r) {
    const double v = r.Number("expected a number >= 0");
    if (v < 0.0) r.Fail("expected a number >= 0");
    return v;
}

// Both limits are accepted. The lower one also keeps startFrequency above zero, which the
// exponential sweep relies on when it divides by it.
double Frequency(const Reader& r) {
    const std::string expected =
        fmt::format("expected a number of hertz in {}..{}", kMinFrequency, kMaxFrequency);
    const double v = r.Number(expected);
    if (v < kMinFrequency || v > kMaxFrequency) r.Fail(expected);
    return v;
}

// The names match case exactly and mirror those returned by WaveformName; a new waveform needs an
// entry in both, and in the error text below.
Waveform ReadWaveform(const Reader& r) {
    static const std::map<std::string, Waveform, std::less<>> kNames = {{"sine", Waveform::Sine},
                                                                        {"square", Waveform::Square},
                                                                        {"saw", Waveform::Saw},
                                                                        {"triangle", Waveform::Triangle},
                                                                        {"noise", Waveform::Noise}};
    if (r.value().is_string()) {
        auto it = kNames.find(r.value().get<std::string>());
        if (it != kNames.end()) return it->second;
    }
    r.Fail(R"(expected one of "sine", "square", "saw", "triangle", "noise")");
}

// Needs the voice's duration already read and checked, because the fades are measured against it.
Envelope ReadEnvelope(const Reader& r, double duration) {
    r.RequireObject({"attack", "decay", "sustain", "release"}, "attack, decay, sustain, release");
    Envelope e;
    if (r.Has("attack")) e.attack = NumberAtLeast0(r.Field("attack"));
    if (r.Has("decay")) e.decay = NumberAtLeast0(r.Field("decay"));
    if (r.Has("sustain")) {
        const Reader s = r.Field("sustain");
        e.sustain = s.Number("expected a number in 0..1");
        if (e.sustain < 0.0 || e.sustain > 1.0) s.Fail("expected a number in 0..1");
    }
    if (r.Has("release")) e.release = NumberAtLeast0(r.Field("release"));
    // Fields left out count with their defaults: with only "attack": 0.09 given, the default
    // release of 0.02 makes 0.11, too long for a voice of 0.1 seconds.
    const double total = e.attack + e.decay + e.release;
    // The tolerance absorbs binary rounding: 0.1 + 0.2 comes out slightly above 0.3 and would
    // otherwise be refused for a voice of exactly 0.3 seconds.
    if (total > duration + 1e-9) {
        r.Fail(
            fmt::format("expected attack + decay + release ({:g} s) to fit in the voice's duration ({:g} s)",
                        total, duration));
    }
    return e;
}

Arpeggio ReadArpeggio(const Reader& r) {
    r.RequireObject({"semitones", "step"}, "semitones, step");
    Arpeggio a;
    const Reader notes = r.Field("semitones");
    if (!notes.value().is_array() || notes.value().empty())
        notes.Fail("expected a non-empty array of semitone offsets");
    for (size_t i = 0; i < notes.value().size(); ++i) {
        const Reader n = notes.Element(i);
        // The type test comes first because get would throw on a string. It also refuses 4.0,
        // which the parser stores as a floating-point number.
        if (!n.value().is_number_integer() || n.value().get<int64_t>() < -48 ||
            n.value().get<int64_t>() > 48) {
            n.Fail("expected a whole number of semitones in -48..48");
        }
        a.semitones.push_back(n.value().get<int>());
    }
    a.step = NumberAbove0(r.Field("step"));
    return a;
}

Voice ReadVoice(const Reader& r) {
    r.RequireObject({"wave", "startFrequency", "endFrequency", "sweep", "delay", "duration", "volume",
                     "envelope", "arpeggio"},
                    "one voice");
    Voice v;
    v.waveform = ReadWaveform(r.Field("wave"));
    v.startFrequency = Frequency(r.Field("startFrequency"));
    // Read after startFrequency, whose value it takes over when absent; the sweep then has nothing
    // to travel.
    v.endFrequency = r.Has("endFrequency") ? Frequency(r.Field("endFrequency")) : v.startFrequency;
    if (r.Has("sweep")) {
        const Reader s = r.Field("sweep");
        const std::string name = s.value().is_string() ? s.value().get<std::string>() : "";
        if (name == "linear")
            v.sweep = SweepCurve::Linear;
        else if (name == "exponential")
            v.sweep = SweepCurve::Exponential;
        else
            s.Fail(R"(expected "linear" or "exponential")");
    }
    if (r.Has("delay")) v.delay = NumberAtLeast0(r.Field("delay"));
    const Reader duration = r.Field("duration");
    v.duration = NumberAbove0(duration);
    // The limit applies to the voice's end, not its duration alone: a delay of 9.5 with a duration
    // of 1 ends at 10.5 and is refused. The error is placed at the duration even when the delay is
    // the larger part.
    if (v.delay + v.duration > kMaxRecipeSeconds) {
        duration.Fail(fmt::format("expected delay + duration of at most {:g} seconds", kMaxRecipeSeconds));
    }
    const Reader volume = r.Field("volume");
    v.volume = volume.Number("expected a number > 0 and at most 1");
    if (v.volume <= 0.0 || v.volume > 1.0) volume.Fail("expected a number > 0 and at most 1");
    if (r.Has("envelope")) {
        // An envelope that is given must fit as written; only the defaults in the next branch are
        // shortened to suit the voice.
        v.envelope = ReadEnvelope(r.Field("envelope"), v.duration);
    } else if (v.envelope.attack + v.envelope.release > v.duration) {
        // The default fades would not fit a very short voice: shorten them in proportion.
        const double scale = v.duration / (v.envelope.attack + v.envelope.release);
        v.envelope.attack *= scale;
        v.envelope.release *= scale;
    }
    if (r.Has("arpeggio")) v.arpeggio = ReadArpeggio(r.Field("arpeggio"));
    return v;
}

SoundRecipe ReadRecipe(const Reader& root) {
    root.RequireObject({"name", "voices"}, R"(a sound recipe with "name" and "voices")");
    SoundRecipe recipe;
    const Reader name = root.Field("name");
    if (!name.value().is_string() || name.value().get<std::string>().empty()) {
        name.Fail("expected a non-empty string (the sound name the game plays)");
    }
    recipe.name = name.value().get<std::string>();
    const Reader voices = root.Field("voices");
    if (!voices.value().is_array() || voices.value().empty())
        voices.Fail("expected a non-empty array of voices");
    // Checked before any voice is read, so an oversized list is reported as such and not by a
    // fault in one of its voices.
    if (voices.value().size() > static_cast<size_t>(kMaxVoicesPerRecipe)) {
        voices.Fail(
            fmt::format("expected at most {} voices, found {}", kMaxVoicesPerRecipe, voices.value().size()));
    }
    // Keeps the order of the file, which matters for noise: the synthesiser derives each voice's
    // seed from its index.
    for (size_t i = 0; i < voices.value().size(); ++i)
        recipe.voices.push_back(ReadVoice(voices.Element(i)));
    return recipe;
}

}  // namespace

// Works in two stages with separate handlers: parsing the text, which can raise library
// exceptions, then checking the content, which raises BadContent. Either failure returns no recipe
// and a single line beginning with fileLabel.
SoundRecipeResult ParseSoundRecipe(std::string_view jsonText, std::string_view fileLabel) {
    json document;
    try {
        document = json::parse(jsonText);
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for a double (out_of_range, "1E999"). Drop the
        // library's "[json.exception.parse_error.101] " prefix; keep line and column.
        std::string what = e.what();
        // Cuts only when the text starts with the library's prefix; the added 2 removes the
        // bracket and the space after it.
        if (auto close = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
            what.erase(0, close + 2);
        }
        return {std::nullopt, fmt::format("{}: /: expected valid JSON ({})", fileLabel, what)};
    }
    try {
        return {ReadRecipe(Reader(document, "")), {}};
    } catch (const BadContent& bad) {
        return {std::nullopt, fmt::format("{}: {}: {}", fileLabel, bad.pointer, bad.expected)};
    }
}

// The path doubles as the label in error lines. An empty file passes through as empty text and is
// reported by the parser as invalid JSON.
SoundRecipeResult LoadSoundRecipeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {std::nullopt, fmt::format("{}: cannot be read (is the path right?)", path)};
    std::ostringstream text;
    text << file.rdbuf();
    return ParseSoundRecipe(text.str(), path);
}

// Bad files do not stop the scan, so one run reports a problem for each of them. Good recipes are
// returned alongside the errors, and a caller that wants a complete library has to check ok().
SoundLibraryResult LoadSoundLibrary(const std::string& folder) {
    namespace fs = std::filesystem;
    SoundLibraryResult result;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        result.errors.push_back(
            fmt::format("{}: expected a folder of sound recipes (*.json); check --content", folder));
        return result;
    }
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Looks at the folder's own entries without descending into subfolders, and the extension
        // must be lower case.
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            paths.push_back((fs::path(folder) / entry.path().filename()).string());
        }
    }
    // Directory order is unspecified. Sorting fixes the order of recipes and errors, and decides
    // which of two files sharing a name counts as the first.
    std::sort(paths.begin(), paths.end());
    std::map<std::string, std::string> fileOfName;
    for (const std::string& path : paths) {
        SoundRecipeResult one = LoadSoundRecipeFile(path);
        if (!one.recipe) {
            result.errors.push_back(std::move(one.error));
            continue;
        }
        // emplace leaves an existing entry alone, so on a duplicate the iterator still gives the
        // earlier file's path for the message. That earlier recipe stays in the result and the
        // later one is left out.
        auto [it, added] = fileOfName.emplace(one.recipe->name, path);
        if (!added) {
            result.errors.push_back(
                fmt::format("{}: /name: expected a name of its own, \"{}\" is already the name in {}", path,
                            one.recipe->name, it->second));
            continue;
        }
        result.recipes.push_back(std::move(*one.recipe));
    }
    // Tests the files found, not the recipes accepted, so a folder holding only bad files gets
    // their own errors without this one.
    if (paths.empty())
        result.errors.push_back(fmt::format("{}: expected at least one sound recipe (*.json)", folder));
    return result;
}

}  // namespace Kestrune::Platform
