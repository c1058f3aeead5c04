// Build settings of the game: values chosen at configure time (CMake cache variables), so that
// secrets and service keys never appear as literals in the code. Change them with
//   cmake -DKESTRUNE_PROFILE_PASSPHRASE=... build/release
#pragma once

#include <string_view>

namespace Kestrune::BuildSettings {

// Pass phrase from which the profile file's key is derived (CMake: KESTRUNE_PROFILE_PASSPHRASE).
std::string_view ProfilePassPhrase();

// The ad mediation service: its SDK key (86 letters and digits; CMake: KESTRUNE_AD_SDK_KEY), the
// ad-unit ids of the rewarded video and the banner (16 lowercase hex each; KESTRUNE_AD_REWARDED_UNIT,
// KESTRUNE_AD_BANNER_UNIT) and its short name sent with every ad event (KESTRUNE_AD_SDK_NAME).
std::string_view AdSdkKey();
std::string_view RewardedAdUnitId();
std::string_view BannerAdUnitId();
std::string_view SdkName();

// The attribution service: the app token (12 lowercase letters and digits;
// KESTRUNE_ATTRIBUTION_APP_TOKEN) and the event tokens (6 each; KESTRUNE_ATTRIBUTION_LEVEL_START,
// _RW_CLICKED, _RW_SHOWN, _RW_WATCHED).
std::string_view AttributionAppToken();
std::string_view AttributionLevelStartToken();
std::string_view AttributionRwClickedToken();
std::string_view AttributionRwShownToken();
std::string_view AttributionRwWatchedToken();

// The cheat menu's unlock gesture: the ten corners to tap, in order, as digits (1 top-left,
// 2 top-right, 3 bottom-left, 4 bottom-right; CMake: KESTRUNE_CHEAT_SEQUENCE, default "1243124312")
// and the side of each corner square in reference units of a screen 1080 wide
// (KESTRUNE_CHEAT_CORNER_MARGIN, default 150).
std::string_view CheatSequence();
float CheatCornerMargin();

}  // namespace Kestrune::BuildSettings
