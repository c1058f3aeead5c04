// Card faces: one picture per card kind, and the numbered faces of the army-size cards (PlusN
// amounts 1, 3, 5, 7, -1, -2, -3 and xN amounts 2, 3, 4, 5, -2, -3), painted once into the world's
// texture atlas. Each face has a rounded frame, an art panel in its family's colour with an icon
// that says what the card does, and its name. Painting again finds the faces already there.
#pragma once

#include <array>
#include <string>

#include "engine/render/texture_atlas.h"
#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class Font;
}  // namespace Engine

inline constexpr int kCardFaceWidth = 96;  // pixels
inline constexpr int kCardFaceHeight = 136;

struct CardFaces {
    std::array<Engine::AtlasRegion, kCardTypeCount> cardSprite{};  // by CardType
    std::array<Engine::AtlasRegion, 14> plusSprite{};              // PlusN, in kPlusFaceAmounts order
    std::array<Engine::AtlasRegion, 7> xNSprite{};                 // xN, in kXNFaceAmounts order
};

// The amounts of the numbered faces, in face order.
// The first seven PlusN and six xN faces are the authored set; the rest are the further amounts the
// levels deal, each with its own face (an amount with none shows the first face).
inline constexpr std::array<float, 14> kPlusFaceAmounts{1, 3, 5, 7, -1, -2, -3, 2, 4, 6, 8, 9, 10, 12};
inline constexpr std::array<float, 7> kXNFaceAmounts{2, 3, 4, 5, -2, -3, 6};

// The text printed on a numbered face: "+3", "−2" (minus sign), "×2", "÷3".
std::string AmountText(CardType kind, float amount);
// The name printed on a kind's face ("Iron Armor", "HP Up").
std::string CardDisplayName(CardType kind);

// Paints (or finds) every face in `atlas`, with text in `font` (text is left out while the font is
// not loaded).
CardFaces PaintCardFaces(Engine::TextureAtlas& atlas, Engine::Font& font);

}  // namespace Kestrune
