// Reading sound recipes: every field of a good file, one exact line per bad file, duplicate
// names across files, and the game's own recipes in content/sounds.
#include "platform/audio/sound_recipe_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/synthesiser.h"

namespace Kestrune::Platform {
namespace {

// Paths are joined as plain text, and the expected error lines below start with the same text, so
// the loader has to report a path exactly as it was passed in.
const std::string kFixtures = std::string(KESTRUNE_TEST_FIXTURES) + "/sounds";

// The doubles are compared exactly because a decimal in the JSON and the same decimal here round
// to the same value, as long as the loader does no arithmetic on them.
TEST(SoundRecipeLoader, ReadsEveryFieldAndFillsDefaults) {
    const SoundRecipeResult result = LoadSoundRecipeFile(kFixtures + "/good.json");
    // An assertion rather than an expectation: the next line dereferences the recipe, which is
    // empty on failure. The loader's own error is printed as the reason.
    ASSERT_TRUE(result.recipe) << result.error;
    const SoundRecipe& r = *result.recipe;
    EXPECT_EQ(r.name, "every field");
    ASSERT_EQ(r.voices.size(), 2u);
    const Voice& a = r.voices[0];
    EXPECT_EQ(a.waveform, Waveform::Square);
    EXPECT_EQ(a.startFrequency, 880.0);
    EXPECT_EQ(a.endFrequency, 1320.0);
    EXPECT_EQ(a.sweep, SweepCurve::Linear);
    EXPECT_EQ(a.delay, 0.05);
    EXPECT_EQ(a.duration, 0.2);
    EXPECT_EQ(a.volume, 0.5);
    EXPECT_EQ(a.envelope.attack, 0.01);
    EXPECT_EQ(a.envelope.decay, 0.02);
    EXPECT_EQ(a.envelope.sustain, 0.6);
    EXPECT_EQ(a.envelope.release, 0.03);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(a.arpeggio.semitones, (std::vector<int>{0, 4, -5}));
    EXPECT_EQ(a.arpeggio.step, 0.05);
    const Voice& b = r.voices[1];
    EXPECT_EQ(b.waveform, Waveform::Noise);
    EXPECT_EQ(b.endFrequency, 4000.0) << "no end frequency: no sweep";
    EXPECT_EQ(b.sweep, SweepCurve::Exponential);
    EXPECT_EQ(b.delay, 0.0);
    EXPECT_EQ(b.envelope.attack, 0.005);
    EXPECT_EQ(b.envelope.sustain, 1.0);
    EXPECT_EQ(b.envelope.release, 0.02);
    EXPECT_TRUE(b.arpeggio.semitones.empty());
    // The first voice ends last, at 0.05 + 0.2 = 0.25 s. This value is a sum and may be rounded,
    // hence the comparison that allows a few units in the last place.
    EXPECT_DOUBLE_EQ(r.Length(), 0.25);
}

TEST(SoundRecipeLoader, NamesTheFileThePlaceAndWhatWasExpected) {
    // Maps a file in the bad folder to the text that must follow its path: a slash-separated place
    // in the JSON, counting voices from 0, then what was expected there. The map's sorted order
    // matters too, because the folder check below walks it in step with the library's errors.
    const std::map<std::string, std::string> expected = {
        {"arpeggio_fraction.json",
         "/voices/0/arpeggio/semitones/1: expected a whole number of semitones in -48..48"},
        {"arpeggio_no_step.json", "/voices/0/arpeggio/step: expected a number > 0"},
        {"bad_sweep.json", R"(/voices/0/sweep: expected "linear" or "exponential")"},
        {"bad_wave.json", R"(/voices/1/wave: expected one of "sine", "square", "saw", "triangle", "noise")"},
        {"empty_voices.json", "/voices: expected a non-empty array of voices"},
        {"envelope_too_long.json",
         "/voices/0/envelope: expected attack + decay + release (0.3 s) to fit in the voice's duration (0.2 "
         "s)"},
        {"frequency_text.json", "/voices/0/startFrequency: expected a number of hertz in 20..20000"},
        {"frequency_too_high.json", "/voices/0/endFrequency: expected a number of hertz in 20..20000"},
        {"loud_volume.json", "/voices/0/volume: expected a number > 0 and at most 1"},
        {"misspelt_key.json",
         "/voices/0/volum: unknown key (expected one of wave, startFrequency, endFrequency, sweep, delay, "
         "duration, "
         "volume, envelope, arpeggio)"},
        {"no_name.json", "/name: expected a non-empty string (the sound name the game plays)"},
        {"no_volume.json", "/voices/0/volume: expected a number > 0 and at most 1"},
        {"not_json.json",
         "/: expected valid JSON (parse error at line 1, column 26: syntax error while parsing value - "
         "unexpected '}'; "
         "expected '[', '{', or a literal)"},
        {"sustain_above_one.json", "/voices/0/envelope/sustain: expected a number in 0..1"},
        {"too_long.json", "/voices/0/duration: expected delay + duration of at most 10 seconds"},
        {"top_array.json", R"(/: expected an object (a sound recipe with "name" and "voices"))"},
        {"zero_duration.json", "/voices/0/duration: expected a number > 0"},
    };
    // The checks in this loop do not stop the test, so one run lists every file whose line has
    // changed.
    for (const auto& [file, line] : expected) {
        const std::string path = kFixtures + "/bad/" + file;
        const SoundRecipeResult result = LoadSoundRecipeFile(path);
        EXPECT_FALSE(result.recipe) << file;
        // The whole line is compared, so any rewording in the loader needs the same change in the
        // table. The row for not_json.json also holds the JSON parser's own message, which can
        // change with that library.
        EXPECT_EQ(result.error, path + ": " + line);
    }
    // The folder loader reports the same lines, one per file, so every fixture is in the table.
    const SoundLibraryResult library = LoadSoundLibrary(kFixtures + "/bad");
    // A bad file contributes an error and no half-filled recipe.
    EXPECT_TRUE(library.recipes.empty());
    // Equal counts catch a fixture without a row as well as a file that reports two lines. The
    // test stops here on a mismatch because the loop below indexes the errors by the table's
    // length.
    ASSERT_EQ(library.errors.size(), expected.size());
    // Matching by position works only while the folder loader reports files in name order:
    // errors[0] belongs to arpeggio_fraction.json, errors[1] to arpeggio_no_step.json, and so on.
    size_t i = 0;
    for (const auto& [file, line] : expected)
        EXPECT_EQ(library.errors[i++], kFixtures + "/bad/" + file + ": " + line);
}

// 600000E0600 is 6 x 10^605, while a double ends near 1.8 x 10^308. The parser gives up on the
// number itself, so the place is the root "/" and not "/voices".
TEST(SoundRecipeLoader, ANumberPastADoubleIsALineNotACrash) {
    // Parsing from text needs no file; the second argument only supplies the name that opens the
    // error line.
    const SoundRecipeResult result = ParseSoundRecipe(R"({"name": "x", "voices": 600000E0600})", "s.json");
    EXPECT_FALSE(result.recipe);
    EXPECT_EQ(result.error, "s.json: /: expected valid JSON (number overflow parsing '600000E0600')");
}

TEST(SoundRecipeLoader, FolderProblemsAreOneLineEach) {
    // Files a.json and b.json both use the name "hit". The first one read keeps it and the later
    // one gets the error, so this result also depends on the reading order.
    const SoundLibraryResult duplicate = LoadSoundLibrary(kFixtures + "/duplicate");
    ASSERT_EQ(duplicate.errors.size(), 1u);
    EXPECT_EQ(duplicate.errors[0], kFixtures +
                                       "/duplicate/b.json: /name: expected a name of its own, \"hit\" is "
                                       "already the name in " +
                                       kFixtures + "/duplicate/a.json");
    // A duplicate costs only its own recipe; the others in the folder still load.
    ASSERT_EQ(duplicate.recipes.size(), 2u);
    EXPECT_EQ(duplicate.recipes[0].name, "hit");
    EXPECT_EQ(duplicate.recipes[1].name, "key");

    // Comparing the whole list also proves that a missing folder gives one line and nothing more.
    const SoundLibraryResult missing = LoadSoundLibrary(kFixtures + "/no such folder");
    EXPECT_EQ(missing.errors,
              std::vector<std::string>{kFixtures + "/no such folder: expected a folder of sound "
                                                   "recipes (*.json); check --content"});
    const SoundRecipeResult unreadable = LoadSoundRecipeFile(kFixtures + "/absent.json");
    EXPECT_EQ(unreadable.error, kFixtures + "/absent.json: cannot be read (is the path right?)");
}

// Every sound name the game plays, exactly as it plays them.
const std::set<std::string> kGameSoundNames = {
    "card",    "losecard", "key",    "evolve",  "forge",    "hit", "hit1",  "dead",
    "castle",  "win",      "lose",   "upgrade", "TNT bomb", "bee", "Bow",   "cannon",
    "chicken", "dino",     "Dragon", "fox",     "Golem",    "gun", "Horse", "Meteor",
    "Poison",  "spider",   "Squid",  "TNT",     "Turtle",   "UFO", "zombie"};

// Filled by position further down, and all three members are doubles, so a changed order would
// still compile but mix up the measures.
struct ClipTraits {
    double seconds;
    double crossingsPerSecond;  // a rough pitch / noisiness measure
    // Taken over the whole clip, so silent stretches lower it as well as a low volume.
    double rms;
};

TEST(SoundRecipeLoader, ShippedSoundsLoadCleanlyAndAreAudibleAndDistinct) {
    const SoundLibraryResult library = LoadSoundLibrary(std::string(KESTRUNE_CONTENT_DIR) + "/sounds");
    for (const std::string& error : library.errors)
        ADD_FAILURE() << error;
    std::set<std::string> names;
    for (const SoundRecipe& r : library.recipes)
        names.insert(r.name);
    // Equality works both ways: a name without a recipe fails, and so does a recipe whose name is
    // not in the set. A new sound therefore needs both.
    EXPECT_EQ(names, kGameSoundNames);

    std::map<std::string, ClipTraits> traits;
    for (const AudioClip& clip : SynthesiseAll(library.recipes)) {
        SCOPED_TRACE(clip.name);
        float peak = 0.0f;
        double sumSquares = 0.0;
        int crossings = 0;
        // The clip's length stands for "no sound found yet", so an entirely silent clip also fails
        // the check that it starts at once.
        size_t firstSound = clip.samples.size(), quietRun = 0, longestQuiet = 0;
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            const float s = clip.samples[i];
            peak = std::max(peak, std::abs(s));
            sumSquares += s * s;
            if (std::abs(s) >= 1e-3f) firstSound = std::min(firstSound, i);
            // Zero counts as positive, so samples resting at zero add nothing: 0.2, 0, -0.1 is one
            // crossing, not two.
            if (i > 0 && (clip.samples[i - 1] < 0.0f) != (s < 0.0f)) ++crossings;
            quietRun = std::abs(s) < 1e-3f ? quietRun + 1 : 0;
            // Counting begins after the first audible sample, where quietRun has just gone back to
            // 0, so silence before the sound is left to the check on firstSound.
            if (firstSound < i) longestQuiet = std::max(longestQuiet, quietRun);
        }
        const double seconds = clip.seconds();
        EXPECT_GT(seconds, 0.04);
        EXPECT_LE(seconds, 2.0) << "an effect, not a tune";
        EXPECT_GE(peak, 0.25f) << "loud enough to hear";
        // At 48000 samples per second this allows 240 samples, or 5 ms.
        EXPECT_LE(firstSound, 0.005 * clip.sampleRate) << "starts at once";
        // Silence at the very end is the release; inside, gaps stay short.
        EXPECT_LT(static_cast<double>(longestQuiet) / clip.sampleRate, 0.06);
        // Dividing by the length makes short and long clips comparable. A steady 440 Hz sine gives
        // about 880, since it crosses zero twice per cycle.
        traits[clip.name] = {seconds, crossings / seconds,
                             std::sqrt(sumSquares / static_cast<double>(clip.samples.size()))};
    }
    // Recognisably different: no two sounds share length, pitch and loudness all within 10 %.
    auto near = [](double a, double b) { return std::abs(a - b) <= 0.1 * std::max(a, b); };
    // The inner loop starts one past the outer, so each pair is compared once and no sound is
    // compared with itself.
    for (auto a = traits.begin(); a != traits.end(); ++a) {
        for (auto b = std::next(a); b != traits.end(); ++b) {
            // One clear difference is enough to tell two sounds apart. The tolerance is a tenth of
            // the larger value: 0.50 s and 0.46 s are near (0.04 against 0.05), 0.50 s and 0.44 s
            // are not.
            const bool alike = near(a->second.seconds, b->second.seconds) &&
                               near(a->second.crossingsPerSecond, b->second.crossingsPerSecond) &&
                               near(a->second.rms, b->second.rms);
            EXPECT_FALSE(alike) << "'" << a->first << "' and '" << b->first << "' sound too much alike";
        }
    }
}

}  // namespace
}  // namespace Kestrune::Platform
