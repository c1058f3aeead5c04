// MagicCircle: the drop zone of the strategy view. While the player holds a card from the hand
// the circle follows the pointer over the battlefield and highlights every unit standing in it,
// of either side; letting the card go switches the circle off, and that applies the card to the
// units in it at that moment. One per gameplay scene, reachable as MagicCircle::Instance().
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/physics/ray.h"
#include "engine/ref.h"
#include "engine/tween/tween_service.h"

namespace Kestrune {

namespace Engine {
class Collider;
}  // namespace Engine

class Card;
class PlayerBase;
struct DataConfig;

class MagicCircle : public Engine::Component {
public:
    static constexpr bool kDisallowMultiple = true;
    static MagicCircle* Instance() { return instance_; }

    uint32_t layer = 0;  // surfaces the circle follows
    Engine::RaycastHit hit;
    std::vector<PlayerBase*> listHold;  // units inside, in the order they entered
    Engine::Ref<Card> currentCard;      // the card being held

    // The held card is let go (Card::OnPointerUp): applies it to the units in the circle, or puts
    // it back in the hand over an empty circle, and switches the circle's object off. Switching
    // the object off in any other way (the scene being torn down) applies nothing.
    void Release();

    const DataConfig& dataConfig() const;

    void Awake() override;   // stores the instance and switches the object off
    void Update() override;  // follows the pointer
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What a release with units in the circle does, in its steps.
    PlayerBase* Nearest() const;
    void PlusN(PlayerBase& nearest, float amount);
    void Divide(float amount);
    void Multiply(PlayerBase& unit, float amount);
    void PerUnitPass(Card& card);
    void Finish(Card& card);
    void EmptyRelease(Card& card);
    // While the circle is on the field the held card shrinks and turns see-through, so the circle
    // and the units under it show; it looks as before once the circle goes (its rules unchanged).
    void SeeThroughHeldCard();
    void RestoreHeldCard();
    // Drops units destroyed while they stood in the circle (destruction sends no exit).
    void ForgetDestroyed();
    void ClearHold();

    static inline MagicCircle* instance_ = nullptr;
    // listHold's units as references that read null once a unit is destroyed, same order.
    std::vector<Engine::Ref<PlayerBase>> holdRefs_;
    Engine::Ref<Card> seeThrough_;  // the held card drawn see-through (null: none)
    glm::vec3 seeThroughScale_{1.0f};
    float seeThroughAlpha_ = 1.0f;  // its face's opacity before
    Engine::Tween seeThroughTween_;
};

}  // namespace Kestrune
