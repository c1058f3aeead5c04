// Builds the magic circle of the gameplay scene: a flat glowing ring on the ground with a trigger
// volume, switched off until a card is held, stored in UiController's `circle`. It follows the
// surfaces of the ground layer.
#pragma once

namespace Kestrune {

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

class MagicCircle;

// World units of the ring's radius, and of its trigger volume, at scale 1 (a held card scales
// the circle to its radius, 0.25 to 0.5).
inline constexpr float kMagicCircleRadius = 3.0f;

// The circle under `parent` (null: a root of the target scene). It is MagicCircle::Instance() and
// switched off from the moment it wakes.
MagicCircle* BuildMagicCircle(Engine::World& world, Engine::GameObject* parent = nullptr);

}  // namespace Kestrune
