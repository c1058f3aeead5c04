// UsableItem: the object an item card launches (explosive, poison cloud, meteor, flying saucer).
// It works out its damage from the card's tuning record and the player's level of that card and,
// when its launch flight ends, runs its strike: it opens its strike volume (a box collider, tag
// "Disaster") for a while, shows its effect and plays its sound. The units inside the volume take
// the damage themselves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "model/data_config.h"

namespace Kestrune {

namespace Engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
}  // namespace Engine

enum class TypeItem : int32_t { Poison = 0, Tnt = 1, Meteor = 2, Ufo = 3 };
inline constexpr std::array<std::string_view, 4> kTypeItemNames{"Poison", "Tnt", "Meteor", "Ufo"};

// The card kind of an item kind.
CardType CardTypeOf(TypeItem item);
// The item kind of a name ("Tnt"), or nullopt.
std::optional<TypeItem> TypeItemFromName(std::string_view name);
// The damage of an item at a card level: ((level - 1) * 0.2 + 1) * atkBase.
float ItemDamage(float atkBase, int level);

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
    // One blink of the explosive: 0.5 s of real time in matHold.
    void FlashTnt();

    const DataConfig& dataConfig() const;

    void OnEnable() override;  // sets data and damage

    // The strike volume (the box collider on the item's object), or null.
    Engine::BoxCollider* strikeVolume() const;

private:
    // The three kinds of strike: poison and meteor open the volume at once; the explosive blinks
    // twice and then blasts; the saucer beams down, then flies off.
    void Strike(TypeItem item);
    void DetonateTnt();
    void BeamUfo();
    void OpenStrike(bool open);
    // Switches the item's object off after `seconds` of real time (unless it is gone by then).
    void SwitchOffAfter(float seconds);
};

// Makes an item template's root a UsableItem of the kind `kindName` names ("Tnt", "Meteor",
// "Poison", "Ufo": the authored name of the model's root): the blinking body is the mesh of the child "Body"
// (or the first mesh found), and the strike volume starts off. Returns false, with an error line, for another
// name.
bool AttachUsableItem(Engine::GameObject& root, std::string_view kindName);

}  // namespace Kestrune
