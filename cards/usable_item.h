// UsableItem: the object an item card launches (explosive, poison cloud, meteor, flying saucer).
// It works out its damage from the card's tuning record and the player's level of that card and,
// when its launch flight ends, runs its strike: it opens its strike volume (a box collider, tag
// "Disaster") for a while, shows its effect and plays its sound. The units inside the volume take
// the damage themselves.
#pragma once

#include <cstdint>

#include "battle/data_config.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/material.h"

namespace Kestrune {

namespace Engine {
class MeshRenderer;
}  // namespace Engine

enum class TypeItem : int32_t { Poison = 0, Tnt = 1, Meteor = 2, Ufo = 3 };

// The card kind of an item kind.
CardType CardTypeOf(TypeItem item);

class UsableItem : public Engine::Component {
  public:
    TypeItem typeItem = TypeItem::Poison;
    Engine::Ref<Engine::MeshRenderer> renderer;  // the explosive's body, which blinks
    Engine::MaterialPtr matHold;                 // blink material
    Engine::MaterialPtr matDefault;              // the body's normal material
    float damage = 0.0f;                         // dealt to each unit struck
    CardData data;                               // the tuning record of the item's card kind

    // The strike, at the end of the launch flight.
    void ItemEffect(TypeItem item);
    // One 0.5 s blink of the explosive.
    void FlashTnt();

    const DataConfig& dataConfig() const;

    void OnEnable() override;  // sets data and damage
};

}  // namespace Kestrune
