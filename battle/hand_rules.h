// The rules of the hand of cards as plain data and arithmetic: which kinds and amounts a random
// card is dealt from at each level, the amount a dealt card gets, and the fan layout's slots.
// PlayerController applies them to the cards on the hand holder.
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "model/game_types.h"

namespace Kestrune {

// What GetRandomCard deals from: every kind with the same chance, then an index into each list
// of amounts.
struct DealTable {
    std::span<const CardType> kinds;
    std::span<const float> plusAmounts;  // PlusN
    std::span<const float> xNAmounts;    // xN
};

// The table of a level number: 1 to 15, 16 to 30, 31 and above (below 1 counts as 1).
DealTable DealTableForLevel(int level);

// The amount of a dealt card of `kind`: the drawn PlusN or xN amount, the fixed count of Spider (1),
// Bee (3) and Fox (2), otherwise the template's amount.
float DealtAmount(CardType kind, float plusAmount, float xNAmount, float templateAmount);

// The four amounts a chosen start card of PlusN (1, 3, 5, 7) or xN (2, 3, 4, 5) is drawn from;
// empty for every other kind (it keeps the template's amount).
std::span<const float> StartAmounts(CardType kind);

// One card's place in the fan: local position in the hand holder's space, turn about the view
// axis (degrees) and draw order.
struct FanSlot {
    glm::vec3 position{0.0f};
    float angle = 0.0f;
    int sortingOrder = 0;
};

// The slot of card `i` (0-based) of a hand of `n`, around the anchor's local position `anchor`.
// Spacing 0.5 below 6 cards, 2.5 / n from 6 on.
FanSlot FanSlotOf(int i, int n, const glm::vec3& anchor);

// What a fan must fit into: the hand holder's place in the camera's frame (its origin, its uniform
// scale), the camera's vertical half-angle tangent and aspect (0 when there is no view to fit),
// and a card face's centre and half size relative to the card's own origin, which it turns about,
// in the holder's units.
struct FanFrame {
    glm::vec3 origin{0.0f};
    float scale = 1.0f;
    float tanHalfHeight = 0.0f;
    float aspect = 1.0f;
    glm::vec2 faceCentre{0.0f};
    glm::vec2 faceHalf{0.0f};
};

// The slot of card `i` of a hand of `n` that fits `frame`. Up to seven cards, and whenever the
// plain fan already keeps every face inside the view, it is FanSlotOf; otherwise the fan's angle
// narrows first, then the cards draw closer together (each keeping a strip with its top corner
// uncovered), last they stand upright. The whole fan rises when its lowest corner would leave
// the view.
FanSlot FittedFanSlot(int i, int n, const glm::vec3& anchor, const FanFrame& frame);

}  // namespace Kestrune
