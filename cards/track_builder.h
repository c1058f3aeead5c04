// Builds the objects of a level's track: cards and keys here, gates and obstacles
// in obstacle_builder.cpp. Each object gets its look, its tag, its trigger volume and its behaviour.
#pragma once

#include <vector>

#include "battle/level_data.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

// One track object under `track`, at its authored place.
Engine::GameObject* BuildTrackObject(Engine::World& world, Engine::GameObject* track, const TrackObject& o);

// Gates and the obstacle kinds (thief, axe, saw, trap, ball, hand, door button) on the object `go` already
// placed by BuildTrackObject.
void BuildObstacle(Engine::World& world, Engine::GameObject* go, const TrackObject& o);

// After every object of `objects` was built under `track` (in that order): gives each door button
// the animators of the door traps whose ids it names.
void LinkDoorButtons(Engine::GameObject* track, const std::vector<TrackObject>& objects);

}  // namespace Kestrune
