// Builds the player's runner for a level: the runner object at the start line (a little person
// made of primitive parts with "Idle" and "Run" clips, a box collider tagged "Hand" on a kinematic
// body), the hand holder in the camera's frame with its layout anchor, the hand model that plays
// "HandGetCard", the drop marker, the battlefield's ground surface for the magic circle's rays,
// and the hand-card template. Card objects (track cards and hand cards) are built here too, so
// both have the same parts: a root with the Card, its face (tag "Card", trigger, sprite, float
// clip) with the glow, and the burst played when the card is used.
#pragma once

#include "battle/level_data.h"
#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

class Card;
class PlayerController;

// Name of the hand-card template (World::FindTemplate).
inline constexpr const char* kHandCardTemplate = "HandCard";

// A card object of `kind` and `amount` under `parent` (faces painted on first use). Its Setup
// has run.
Card* BuildCardObject(Engine::World& world, Engine::GameObject* parent, CardType kind, float amount);
// Makes `object` a card object (tagged "Card", the Card on it, its parts below it).
Card* MakeCardObject(Engine::World& world, Engine::GameObject* object, CardType kind, float amount);

// The runner of a level under `levelRoot`, its hand in front of `cameraObject`; the camera
// controller on the camera object (if any) follows it.
PlayerController* BuildRunner(Engine::World& world, Engine::GameObject* levelRoot,
                              Engine::GameObject* cameraObject, const LevelData& data);

}  // namespace Kestrune
