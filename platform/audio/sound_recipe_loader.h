// Reads sound recipes from JSON (content/sounds/*.json) and checks every value. Bad content is
// reported as one line naming the file, the JSON pointer of the bad place and what was expected,
// e.g. `content/sounds/coin.json: /voices/0/duration: expected a number > 0`; nothing is guessed.
//
// A recipe file:
//   { "name": "card",
//     "voices": [ { "wave": "square", "startFrequency": 880, "endFrequency": 1320,
//                   "sweep": "linear", "delay": 0, "duration": 0.08, "volume": 0.5,
//                   "envelope": { "attack": 0.005, "decay": 0.02, "sustain": 0.6, "release": 0.03 },
//                   "arpeggio": { "semitones": [0, 4, 7], "step": 0.05 } } ] }
// "name", "voices" and in each voice "wave", "startFrequency", "duration" and "volume" are
// required; the rest have the defaults written in sound_recipe.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace Kestrune::Platform {

inline constexpr int kMaxVoicesPerRecipe = 8;
inline constexpr double kMaxRecipeSeconds = 10.0;  // longest allowed clip, seconds
inline constexpr double kMinFrequency = 20.0;      // hertz
inline constexpr double kMaxFrequency = 20000.0;   // hertz

// One recipe, or the one line that says what is wrong with it.
struct SoundRecipeResult {
    std::optional<SoundRecipe> recipe;
    std::string error;  // empty when recipe holds a value
};

// All recipes of a folder, with one error line per bad file.
struct SoundLibraryResult {
    std::vector<SoundRecipe> recipes;  // in file-name order
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// `fileLabel` is the file name used in the error line (normally its path).
SoundRecipeResult ParseSoundRecipe(std::string_view jsonText, std::string_view fileLabel);
SoundRecipeResult LoadSoundRecipeFile(const std::string& path);
// Every *.json file of `folder`; two files with the same "name" are an error naming both.
SoundLibraryResult LoadSoundLibrary(const std::string& folder);

}  // namespace Kestrune::Platform
