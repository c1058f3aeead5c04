// Build settings of the game: values chosen at configure time (CMake cache variables), so that
// secrets and service keys never appear as literals in the code. Change them with
//   cmake -DKESTRUNE_PROFILE_PASSPHRASE=... build/release
#pragma once

#include <string_view>

namespace Kestrune::BuildSettings {

// Pass phrase from which the profile file's key is derived (CMake: KESTRUNE_PROFILE_PASSPHRASE).
std::string_view ProfilePassPhrase();

}  // namespace Kestrune::BuildSettings
