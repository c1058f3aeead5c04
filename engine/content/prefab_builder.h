// Turns PrefabData into engine objects: a template (held by the engine, never running) that
// Instantiate copies, or a live tree under a parent. Parts with a mesh get a MeshRenderer with the
// part's colour, text parts a WorldText, collider parts their collider, and the root the animator.
#pragma once

#include "engine/content/prefab_data.h"

namespace Kestrune::Engine {

class GameObject;
class World;

// A template named data.name (World::FindTemplate finds it).
GameObject* BuildTemplate(World& world, const PrefabData& data);
// The node's tree as live objects under `parent` (null: a root of the target scene).
GameObject* BuildNode(World& world, const PrefabNode& node, GameObject* parent);

}  // namespace Kestrune::Engine
