/*
 * Turns settings that the build passes in as macros into typed functions, so callers depend on the
 * header and not on the macros; a view returned here stays valid for the whole run when its macro
 * is a string literal.
 */
#include "framework/build_settings.h"

#ifndef KESTRUNE_PROFILE_PASSPHRASE
#error "KESTRUNE_PROFILE_PASSPHRASE is set by CMake (cache variable of the same name)"
#endif
#if !defined(KESTRUNE_AD_SDK_KEY) || !defined(KESTRUNE_ATTRIBUTION_APP_TOKEN)
#error "the ad and attribution settings are set by CMake (KESTRUNE_AD_* and KESTRUNE_ATTRIBUTION_*)"
#endif
#if !defined(KESTRUNE_CHEAT_SEQUENCE) || !defined(KESTRUNE_CHEAT_CORNER_MARGIN)
#error "the cheat menu's gesture is set by CMake (KESTRUNE_CHEAT_SEQUENCE, KESTRUNE_CHEAT_CORNER_MARGIN)"
#endif

namespace Kestrune::BuildSettings {

std::string_view ProfilePassPhrase() {
    return KESTRUNE_PROFILE_PASSPHRASE;
}

std::string_view AdSdkKey() {
    return KESTRUNE_AD_SDK_KEY;
}
// The ad check above tests only the SDK key; without this macro the build stops here, at an
// unknown identifier.
std::string_view RewardedAdUnitId() {
    return KESTRUNE_AD_REWARDED_UNIT;
}
std::string_view BannerAdUnitId() {
    return KESTRUNE_AD_BANNER_UNIT;
}
std::string_view SdkName() {
    return KESTRUNE_AD_SDK_NAME;
}
std::string_view AttributionAppToken() {
    return KESTRUNE_ATTRIBUTION_APP_TOKEN;
}
std::string_view AttributionLevelStartToken() {
    return KESTRUNE_ATTRIBUTION_LEVEL_START;
}
std::string_view AttributionRwClickedToken() {
    return KESTRUNE_ATTRIBUTION_RW_CLICKED;
}
std::string_view AttributionRwShownToken() {
    return KESTRUNE_ATTRIBUTION_RW_SHOWN;
}
std::string_view AttributionRwWatchedToken() {
    return KESTRUNE_ATTRIBUTION_RW_WATCHED;
}
// The macro has to expand to a quoted string: a bare 1243124312 is a number, which does not
// convert to a string_view.
std::string_view CheatSequence() {
    return KESTRUNE_CHEAT_SEQUENCE;
}
// The cast accepts an integer or a floating-point setting: 150 becomes 150.0f.
float CheatCornerMargin() {
    return static_cast<float>(KESTRUNE_CHEAT_CORNER_MARGIN);
}

}  // namespace Kestrune::BuildSettings
