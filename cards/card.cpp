/*
 * Runs a card through its life: setup picks its face picture and area radius from its kind, a
 * press lifts it and shows the magic circle under the pointer, a release hands over to that
 * circle, and hiding it takes it out of the hand. Setup has to come before the first press,
 * because the press scales the circle by the radius stored there. Press and release share the
 * tween handles and the selected flag. The circle learns which card is held through its
 * currentCard, set on the press and there for its Release.
 */
#include "cards/card.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/game_controller.h"
#include "battle/player_controller.h"
#include "battle/ui_controller.h"
#include "cards/magic_circle.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "framework/sound_manager.h"

namespace Kestrune {

namespace {

constexpr float kPickUpSeconds = 0.25f;
constexpr float kPickUpRise = 0.5f;    // local units the held card rises
constexpr int kHeldSortingOrder = 19;  // above every hand slot
constexpr float kRayLength = 1000.0f;

// The face of an army-size card's amount: its own, or the first when none is painted for it.
template <size_t N>
int FaceOf(const std::array<float, N>& amounts, float amount) {
    // The floats are compared exactly, so an amount must equal a table entry to get its own face.
    // Anything else gives 0, which keeps the result a valid index.
    for (size_t i = 0; i < N; ++i) {
        if (amounts[i] == amount) return static_cast<int>(i);
    }
    return 0;
}

int PlusFace(float amount) {
    return FaceOf(kPlusFaceAmounts, amount);
}

int XNFace(float amount) {
    return FaceOf(kXNFaceAmounts, amount);
}

}  // namespace

// Inactive objects are searched too, because a press needs the circle while it is still switched
// off.
MagicCircle* FindMagicCircle(Engine::World& world) {
    if (MagicCircle* circle = MagicCircle::Instance()) return circle;
    return world.FindObjectOfType<MagicCircle>(/*includeInactive=*/true);
}

// Prefers the object the UI controller refers to and falls back to the one that carries the
// MagicCircle component; null when neither exists.
Engine::GameObject* MagicCircleObject(Engine::World& world) {
    if (UiController* ui = UiController::Instance()) {
        if (Engine::GameObject* circle = ui->circle.Get()) return circle;
    }
    MagicCircle* circle = FindMagicCircle(world);
    return circle ? &circle->gameObject() : nullptr;
}

// The result becomes the circle's scale in OnPointerDown. The switch has no default, so a value
// that matches no case falls through to the throw instead of getting a made-up size.
float CardRadius(CardType type) {
    using C = CardType;
    switch (type) {
        case C::Shield:
        case C::Squid:
        case C::Zombie:
        case C::Poison:
        case C::Cannon:
        case C::SpiderMan:
        case C::SpiderMiles:
        case C::Spider2099:
        case C::SpiderGwen:
        case C::PlusN:
        case C::xN:
            return 0.5f;
        case C::IronArmor:
        case C::GoldArmor:
        case C::DiamondArmor:
        case C::Horse:
        case C::LeatherArmor:
            return 0.46f;
        case C::Sword:
        case C::Bee:
        case C::Fox:
        case C::Tnt:
        case C::Meteor:
        case C::Axe:
        case C::Hammer:
        case C::Scythe:
        case C::Trident:
            return 0.36f;
        case C::Spider:
        case C::Dino:
            return 0.3f;
        case C::Chicken:
        case C::Evolve:
        case C::Turtle:
        case C::Golem:
        case C::Dragon:
        case C::Rifle:
        case C::Pistol:
        case C::ArcherWood:
        case C::Archer:
        case C::Ufo:
        case C::HpUp:
            return 0.25f;
    }
    throw std::out_of_range("CardRadius: card kind " + std::to_string(static_cast<int>(type)) +
                            " is outside CardType (0..37)");
}

void Card::Awake() {}

void Card::Setup() {
    // Checked before anything is changed, since the kind also indexes cardSprite below.
    const int kind = static_cast<int>(cardType);
    if (kind < 0 || kind >= kCardTypeCount) {
        throw std::out_of_range(
            "Card::Setup on '" + gameObject().name() + "': card kind " + std::to_string(kind) +
            " is outside CardType (0..37); the level or the dealing code set a bad cardType");
    }
    radius = CardRadius(cardType);
    Engine::SpriteRenderer* face = card.Get();
    switch (cardType) {
        case CardType::PlusN:
            // Amount 0 keeps the face the card was authored with.
            if (amount != 0.0f && face != nullptr)
                face->image = plusSprite[static_cast<size_t>(PlusFace(amount))];
            break;
        case CardType::xN:
            // Amount 0 is not skipped here as it is for PlusN: it goes through the table lookup
            // like any other amount.
            if (face != nullptr) face->image = xNSprite[static_cast<size_t>(XNFace(amount))];
            break;
        default:
            if (face != nullptr) face->image = cardSprite[static_cast<size_t>(kind)];
            break;
    }
}

void Card::OnPointerDown() {
    Engine::World& world = gameObject().world();
    Engine::TweenService& tweens = world.Get<Engine::TweenService>();
    Engine::RenderRegistry& registry = world.Get<Engine::RenderRegistry>();
    const Engine::Camera* cam = registry.mainCamera();
    if (cam != nullptr) {
        const Engine::Ray ray = cam->ScreenPointToRay(world.input().pointerPosition(), registry);
        Engine::GameObject* circle = MagicCircleObject(world);
        // A miss, or a world without a circle, only skips placing the circle; the card is still
        // picked up below.
        if (world.Get<Engine::PhysicsWorld>().Raycast(ray, hit, kRayLength, layer) && circle != nullptr) {
            // Raised slightly so the circle does not coincide with the surface that was hit.
            circle->transform().SetPosition(hit.point + glm::vec3(0.0f, 0.01f, 0.0f));
            tweens.Scale(circle->transform(), radius, 0.0f);
            circle->SetActive(true);
            SoundManager::PlaySfx("card");
        }
    }
    if (MagicCircle* magic = FindMagicCircle(world)) magic->currentCard = this;
    // A second press without a release must not lift the card again: from y = 0.2 the first press
    // aims at 0.7, and a repeat would aim up to 0.5 above wherever the card is by then.
    if (!isSellect) {
        Engine::Transform& t = transform();
        move1 = tweens.MoveAxis(t, 1, t.localPosition().y + kPickUpRise, kPickUpSeconds, /*local=*/true);
        move2 = tweens.RotateLocal(t, glm::vec3(0.0f), kPickUpSeconds);
        if (Engine::SpriteRenderer* face = card.Get()) face->sortingOrder = kHeldSortingOrder;
        if (Engine::SpriteRenderer* glow = effect.Get()) {
            fade = tweens.To(
                *glow, [](Engine::SpriteRenderer& s) { return s.color.a; },
                [](Engine::SpriteRenderer& s, float a) { s.color.a = a; }, 1.0f, kPickUpSeconds);
        }
    }
    isSellect = true;
}

void Card::OnPointerUp() {
    isSellect = false;
    // Stopped before Release, so a pick-up still running cannot go on moving the card after the
    // circle has dealt with it.
    move1.Kill();
    move2.Kill();
    fade.Kill();
    // The circle's release applies the card (or puts it back) and switches the circle off.
    if (MagicCircle* magic = FindMagicCircle(gameObject().world())) magic->Release();
}

void Card::OnHideCard() {
    Engine::World& world = gameObject().world();
    if (PlayerController* runner = PlayerController::Instance()) {
        auto& hand = runner->listCard;
        // Erased before UpdateListPos2, so the hand is laid out without this card. A card that is
        // not in the list changes nothing here.
        hand.erase(std::remove(hand.begin(), hand.end(), this), hand.end());
        runner->UpdateListPos2();
    }
    if (Engine::ParticleBurst* burst = blood.Get()) {
        const Engine::Transform& t = transform();
        // The copy hangs under the card's parent, not the card, so it can play on for its 2
        // seconds whatever happens to the card.
        Engine::GameObject* copy =
            world.Instantiate(burst->gameObject(), gameObject().parent(), t.position(), t.rotation());
        copy->SetActive(true);
        if (auto* copied = copy->GetComponent<Engine::ParticleBurst>()) copied->Play();
        world.Destroy(copy, 2.0f);
    }
    const GameController* controller = GameController::Instance();
    // Only a card hidden during Strategy starts the combat; in other states the call is skipped.
    if (controller != nullptr && controller->currentState == GameState::Strategy) {
        if (PlayerController* runner = PlayerController::Instance()) runner->StartCombat();
    }
}

}  // namespace Kestrune
