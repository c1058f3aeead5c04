/*
 * Draws the gates' pictures and runs a gate in play. PaintGateArt puts the veils and card icons
 * into the atlas; SetLook then picks among the sprites and materials the gate holds, according to
 * its type. A moving gate is swept across the track each frame, and the first touch by an object
 * tagged "Hand" gives or takes a random card and turns the veil grey. The gate's art has to be
 * assigned before Awake, or SetLook called again afterwards, for the look to be right.
 */
#include "cards/gate.h"

#include <array>

#include <glm/glm.hpp>

#include "battle/player_controller.h"
#include "cards/sweep.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter.h"
#include "engine/time.h"
#include "framework/sound_manager.h"

namespace Kestrune {

using Engine::Painter;

namespace {

// Veils, icons and the shared materials all take their colour from these two, so a gate's parts
// match.
constexpr glm::vec4 kGreen{0.16f, 0.72f, 0.3f, 1.0f};
constexpr glm::vec4 kRed{0.86f, 0.18f, 0.16f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

// A veil: a translucent panel with a lighter rim and diagonal bands, so it reads as glass.
void PaintVeil(Painter& p, const glm::vec4& colour) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Clear({colour.r, colour.g, colour.b, 0.0f});
    p.FillRoundedRect(0, 0, w, h, 10, {colour.r, colour.g, colour.b, 0.75f});
    p.FillRoundedRect(6, 6, w - 12, h - 12, 8, {colour.r, colour.g, colour.b, 0.42f});
    // The bands lean right by 0.6 of the height, so the loop starts at -h for those that begin
    // left of the panel but cross it higher up. At 128 pixels the band starting at x = -48 reaches
    // x = 28.8 at the top.
    for (float x = -h; x < w; x += 40.0f) {
        const std::array<glm::vec2, 4> band{
            glm::vec2{x, h}, {x + 14, h}, {x + 14 + h * 0.6f, 0}, {x + h * 0.6f, 0}};
        p.FillPolygon(band, {1.0f, 1.0f, 1.0f, 0.10f});
    }
}

// An icon: a white card with the sign ("+" or "−") in the gate's colour and, above its corner, a
// round badge with an arrow pointing up (giving) or down (taking). Sign and arrow tell the two
// gates apart without their colours.
void PaintCardIcon(Painter& p, bool plus) {
    const glm::vec4 colour = plus ? kGreen : kRed;
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Clear({1, 1, 1, 0});
    // The card, slightly left and low so the badge fits at the top right.
    const float cx = 10, cy = 30, cw = w - 48, ch = h - 40;
    // A dark rim 4 pixels wide on each side, covered by the white card except at its edge.
    p.FillRoundedRect(cx - 4, cy - 4, cw + 8, ch + 8, 16, {0.1f, 0.1f, 0.12f, 0.9f});
    p.FillRoundedRect(cx, cy, cw, ch, 12, kWhite);
    p.FillRoundedRect(cx + 8, cy + 8, cw - 16, ch - 16, 8, {colour.r, colour.g, colour.b, 0.18f});
    const float mx = cx + cw * 0.5f, my = cy + ch * 0.5f, arm = cw * 0.32f, bar = cw * 0.13f;
    p.FillRect(mx - arm, my - bar * 0.5f, arm * 2, bar, colour);  // the bar of both signs
    // The minus sign is the horizontal bar alone; the upright stroke turns it into a plus.
    if (plus) p.FillRect(mx - bar * 0.5f, my - arm, bar, arm * 2, colour);
    // The badge with its arrow.
    const float bx = w - 34, by = 34, r = 30;
    // For a picture 160 wide the badge centre is x = 126 and the ring radius 33, so it ends at
    // 159, just inside the edge.
    p.FillCircle(bx, by, r + 3, {0.1f, 0.1f, 0.12f, 0.9f});
    p.FillCircle(bx, by, r, colour);
    const float s = plus ? -1.0f : 1.0f;  // y grows downwards: the tip goes up for the giving gate
    // For the giving gate s = -1 puts the tip at y = 14 and the foot of the shaft at y = 52; for
    // the taking gate both are mirrored about the badge's centre.
    const std::array<glm::vec2, 7> arrow{
        glm::vec2{bx, by + s * 20}, {bx + 16, by + s * 2}, {bx + 6, by + s * 2}, {bx + 6, by - s * 18},
        {bx - 6, by - s * 18},      {bx - 6, by + s * 2},  {bx - 16, by + s * 2}};
    p.FillPolygon(arrow, kWhite);
}

Engine::AtlasRegion Paint(Engine::TextureAtlas& atlas, const char* name, int w, int h,
                          const std::function<void(Painter&)>& draw) {
    // A known name wins over the size and drawing passed in, so each name must stand for one
    // picture.
    if (atlas.Has(name)) return atlas.Find(name);
    return atlas.Add(name, w, h, draw);
}

}  // namespace

GateArt PaintGateArt(Engine::TextureAtlas& atlas) {
    GateArt art;
    art.greenSprite = Paint(atlas, "gate/veil_green", 128, 128, [](Painter& p) { PaintVeil(p, kGreen); });
    art.redSprite = Paint(atlas, "gate/veil_red", 128, 128, [](Painter& p) { PaintVeil(p, kRed); });
    art.graySprite = Paint(atlas, "gate/veil_gray", 128, 128, [](Painter& p) {
        PaintVeil(p, {0.55f, 0.55f, 0.58f, 1.0f});
    });
    art.cardUpSprite = Paint(atlas, "gate/card_up", 160, 190, [](Painter& p) { PaintCardIcon(p, true); });
    art.cardDownSprite =
        Paint(atlas, "gate/card_down", 160, 190, [](Painter& p) { PaintCardIcon(p, false); });
    return art;
}

// Created on the first call and then shared by every caller, so changing this material changes all
// the gates that use it.
const Engine::MaterialPtr& GateGreenMaterial() {
    static const Engine::MaterialPtr material = Engine::Material::Create("green", kGreen);
    return material;
}

const Engine::MaterialPtr& GateRedMaterial() {
    static const Engine::MaterialPtr material = Engine::Material::Create("red", kRed);
    return material;
}

// Each part is looked up and skipped when absent, so a gate without a veil, icon or label still
// works.
void Gate::SetLook() {
    const bool plus = gateType == GateType::PlusCard;
    for (const auto& part : gate) {
        if (Engine::MeshRenderer* r = part.Get()) r->SetMaterial(plus ? green : red);
    }
    if (Engine::SpriteRenderer* v = veil.Get()) v->image = plus ? greenSprite : redSprite;
    if (Engine::SpriteRenderer* i = icon.Get()) i->image = plus ? cardUpSprite : cardDownSprite;
    if (Engine::WorldText* t = info.Get()) t->text = "Random Card";
}

void Gate::Awake() {
    SetLook();
}

void Gate::Update() {
    if (!isMove) return;
    // Scaling by deltaTime keeps the pace the same at any frame rate: a speed of 0.5 gives a step
    // of 0.1 for a frame of 0.02 seconds.
    SweepAcross(transform(), speed * 10.0f * Engine::Time::deltaTime(), kSweepEdge, isLeft);
}

void Gate::OnTriggerEnter(Engine::Collider& other) {
    // Only the first contact by a "Hand" counts, so one gate cannot deal or take several cards.
    if (!other.gameObject().CompareTag("Hand") || isCollid) return;
    isCollid = true;
    // The flag above already blocks repeats, even for a gate that has no box collider to switch
    // off.
    if (auto* b = gameObject().GetComponent<Engine::BoxCollider>()) b->SetEnabled(false);
    if (Engine::SpriteRenderer* v = veil.Get()) v->image = graySprite;
    PlayerController* player = PlayerController::Instance();
    // Without a player no card changes hands, but the sound still plays.
    switch (gateType) {
        case GateType::MinusCard:
            if (player) player->RemoveRandomCard();
            SoundManager::PlaySfx("losecard");
            break;
        case GateType::PlusCard:
            if (player) player->GetRandomCard();
            SoundManager::PlaySfx("card");
            break;
    }
}

}  // namespace Kestrune
