#include "framework/build_settings.h"

#ifndef KESTRUNE_PROFILE_PASSPHRASE
#error "KESTRUNE_PROFILE_PASSPHRASE is set by CMake (cache variable of the same name)"
#endif

namespace Kestrune::BuildSettings {

std::string_view ProfilePassPhrase() {
    return KESTRUNE_PROFILE_PASSPHRASE;
}

}  // namespace Kestrune::BuildSettings
