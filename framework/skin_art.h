// The skin's atlas pictures: their names, pixel sizes and nine-slice borders, and the painting
// of all of them (skin_art.cpp). Used by Skin (skin.cpp); screens use Skin, not this.
#pragma once

#include <string>
#include <string_view>

#include "framework/skin.h"

namespace Kestrune::SkinArt {

inline constexpr std::string_view kPanelLight = "Skin/Panel/Light";
inline constexpr std::string_view kPanelDark = "Skin/Panel/Dark";
inline constexpr std::string_view kPanelInset = "Skin/Panel/Inset";
inline constexpr std::string_view kRibbon = "Skin/Ribbon";
inline constexpr std::string_view kBarTrack = "Skin/Bar/Track";
inline constexpr std::string_view kBarFill = "Skin/Bar/Fill";
inline constexpr std::string_view kSwitchOn = "Skin/Switch/On";
inline constexpr std::string_view kSwitchOff = "Skin/Switch/Off";
inline constexpr std::string_view kSwitchKnob = "Skin/Switch/Knob";
inline constexpr std::string_view kBadge = "Skin/Badge";
inline constexpr std::string_view kBackdrop = "Skin/Backdrop";
inline constexpr std::string_view kWheel = "Skin/Wheel";
inline constexpr std::string_view kWheelPointer = "Skin/WheelPointer";
// The loading shield's spinner: a ring of dots, brightest at the top; the shield turns it.
inline constexpr std::string_view kLoadingSpinner = "loading";

// Pixel sizes (one canvas unit each at native size).
inline constexpr int kPanelSize = 176, kPanelBorder = 72;  // the border holds shadow, outline and corner
inline constexpr int kInsetSize = 72, kInsetBorder = 26;
inline constexpr int kButtonWidth = 176, kButtonHeight = 150, kButtonBorder = 56;
inline constexpr int kCloseSize = 128;
inline constexpr int kRibbonWidth = 360, kRibbonHeight = 130, kRibbonBorder = 120;
inline constexpr int kBarWidth = 120, kBarHeight = 56;
inline constexpr int kSwitchWidth = 160, kSwitchHeight = 84, kKnobSize = 84;
inline constexpr int kBadgeSize = 64;
inline constexpr int kWheelSize = 560;
inline constexpr int kIconSize = 140;  // 128 of picture and 6 of outline round it

std::string ButtonName(ButtonStyle style, ButtonLook look);
std::string IconAtlasName(IconKind kind);

// Paints every picture above into the assets' atlas.
void PaintAll(Engine::RenderAssets& assets);

}  // namespace Kestrune::SkinArt
