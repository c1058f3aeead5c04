// Gate: a card gate across part of the track. A giving gate (PlusCard, green, a "+" card with an
// upward arrow) deals a random card into the runner's hand; a taking gate (MinusCard, red, a "−"
// card with a downward arrow) takes a random card out of it. A gate works once: the first touch of
// the runner's collider (tag "Hand") greys its veil and switches its box collider off. A moving gate
// sweeps the track from side to side for the whole level, spent or not.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/texture_atlas.h"
#include "model/track_types.h"

namespace Kestrune {

namespace Engine {
class MeshRenderer;
class SpriteRenderer;
class WorldText;
}  // namespace Engine

// The gate pictures, painted once into a world's atlas (the same regions for every gate).
struct GateArt {
    Engine::AtlasRegion greenSprite, redSprite, graySprite;  // veils: giving, taking, passed
    Engine::AtlasRegion cardUpSprite, cardDownSprite;        // icons: giving, taking
};
// Paints the gate pictures into `atlas` unless they are there already, and returns them.
GateArt PaintGateArt(Engine::TextureAtlas& atlas);
// The shared frame materials of giving and taking gates.
const Engine::MaterialPtr& GateGreenMaterial();
const Engine::MaterialPtr& GateRedMaterial();

class Gate : public Engine::Component {
public:
    static constexpr float kSweepEdge = 2.35f;  // world x at which a moving gate turns

    GateType gateType = GateType::PlusCard;
    std::vector<Engine::Ref<Engine::MeshRenderer>> gate;  // the frame (posts and beam)
    Engine::MaterialPtr green, red;                       // frame materials: giving, taking
    Engine::Ref<Engine::WorldText> info;                  // the caption
    Engine::AtlasRegion greenSprite, redSprite, graySprite;
    Engine::AtlasRegion cardUpSprite, cardDownSprite;
    Engine::Ref<Engine::SpriteRenderer> icon, veil;
    bool isCollid = false;  // passed
    bool isMove = false;    // sweeps across the track
    float speed = 0.0f;     // sweep factor: speed x 10 world units per second
    bool isLeft = true;     // sweeping towards -x

    // Frame material, veil, icon and caption for gateType.
    void SetLook();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Kestrune
