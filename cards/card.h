// Card: a card object of the level. It lies on the track until the runner picks it up, then sits
// in the runner's hand until the player drags it onto the battlefield in the strategy view. Its
// kind and amount choose its face and the size of the magic circle that follows a held card.
#pragma once

#include <array>
#include <cstdint>

#include "cards/card_faces.h"
#include "engine/component.h"
#include "engine/physics/ray.h"
#include "engine/ref.h"
#include "engine/render/texture_atlas.h"
#include "engine/tween/tween_service.h"
#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class ParticleBurst;
class SpriteRenderer;
class World;
}  // namespace Engine

class MagicCircle;

// The level's magic circle and its object (UiController::circle), found even while it is switched
// off (before its first use its Instance() is not set yet); null when the level has none.
MagicCircle* FindMagicCircle(Engine::World& world);
Engine::GameObject* MagicCircleObject(Engine::World& world);

// The magic circle's scale for a card kind (0.25 to 0.5); out of range outside the enumeration.
float CardRadius(CardType type);

class Card : public Engine::Component {
public:
    CardType cardType = CardType::PlusN;
    float radius = 0.5f;     // uniform scale of the magic circle while this card is held (Setup)
    float amount = 0.0f;     // PlusN: units added or removed; xN: factor or divisor; Bee, Fox: count
    bool isCollect = false;  // in the hand
    uint32_t layer = 0;      // surfaces the pick-up ray hits
    Engine::RaycastHit hit;
    Engine::Ref<Engine::SpriteRenderer> card;                      // the face
    Engine::Ref<Engine::SpriteRenderer> effect;                    // glow while held
    Engine::Ref<Engine::ParticleBurst> blood;                      // burst played where the card was used
    std::array<Engine::AtlasRegion, kCardTypeCount> cardSprite{};  // faces by cardType
    std::array<Engine::AtlasRegion, kPlusFaceAmounts.size()>
        plusSprite{};                                                   // PlusN faces, kPlusFaceAmounts order
    std::array<Engine::AtlasRegion, kXNFaceAmounts.size()> xNSprite{};  // xN faces, kXNFaceAmounts order
    bool isSellect = false;                                             // picked up
    Engine::Tween move1, move2, fade;

    // Chooses the face and the circle radius from cardType and amount. A kind outside the
    // enumeration is an out-of-range error.
    void Setup();
    // The player touches this card in the hand (strategy view).
    void OnPointerDown();
    // The player lets it go: switches the magic circle off, which releases the card.
    void OnPointerUp();
    // The card has been used: it leaves the hand, its burst plays, combat may follow.
    void OnHideCard();

    void Awake() override;
};

}  // namespace Kestrune
