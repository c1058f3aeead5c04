// Fuzz target: sound recipes (sounds/*.json). A recipe is refused with one line or accepted; an
// accepted one synthesises (at a low rate, so that ten-second clips stay quick).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/sound_recipe_loader.h"
#include "platform/audio/synthesiser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune::Platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SoundRecipeResult result = ParseSoundRecipe(text, "sounds/fuzz.json");
    if (result.recipe.has_value() == !result.error.empty()) std::abort();
    if (result.recipe) (void)Synthesise(*result.recipe, 4000);
    return 0;
}
