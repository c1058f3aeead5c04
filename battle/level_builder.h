// Builds a level's objects from its authored description: the ground and the road, the track's
// objects, the end marker, the battlefield with the placed-unit record, the seven castles and
// kings (hidden; Level::Init shows the level's pair), the castle door, the win explosion, and the
// camera and light. The behaviours of track objects come with the run; here they get their look,
// their tag and their trigger volume.
#pragma once

#include "battle/level_data.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

class Level;

// The level's root object (with its Level component) under `parent` (null: a root of the target
// scene). The templates of castles and kings must be loaded (LoadGameTemplates).
Level* BuildLevel(Engine::World& world, const LevelData& data, Engine::GameObject* parent = nullptr);

}  // namespace Kestrune
