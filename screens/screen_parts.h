// Small parts the screens share: a card's picture, the dimmed backdrop under a tutorial, the
// video mark of an offer, and the bottom strip the ad banner covers.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui_builder.h"
#include "model/game_types.h"

namespace Kestrune::ScreenParts {

// Canvas units at the bottom of the screen that the ad banner covers (150) and a margin above it.
inline constexpr float kBannerSpace = 170.0f;

// The picture of a card kind's face (painted with the card faces of the level).
Engine::Sprite CardSprite(CardType kind);
// The picture of a progress step's avatar: an atlas region of that name, else the face of the
// card kind its last part names ("card/archer_wood" is the ArcherWood card), else none.
Engine::Sprite AvatarSprite(std::string_view avatar);
// Canvas units a dimmed layer reaches beyond its canvas on every side: on a window wider or
// taller than the canvas the world beside it is dimmed and stopped too.
inline constexpr float kDimOverhang = 2000.0f;

// A dark see-through layer over the whole screen that stops the pointer (its shade, the first
// child, reaches kDimOverhang beyond the canvas).
Engine::UiElement Dim(Engine::UiBuilder& parent, std::string name);

}  // namespace Kestrune::ScreenParts
