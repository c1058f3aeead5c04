// The units of a battle as a crowd for the renderer: each unit's object gets a CrowdLod
// (engine/render/crowd_lod.h) naming its kind (template name and side), its army and its health
// bar, so that far units are drawn with fewer parts or as their picture. Nothing the fight reads
// changes.
#pragma once

namespace Kestrune {

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

class PlayerBase;

// Makes the unit a crowd figure (once; a unit that has its CrowdLod is left as it is).
void AddCrowdLod(PlayerBase& unit);
// Every unit on either side list of the current GameController (none: nothing done).
void AddCrowdLods(Engine::World& world);

}  // namespace Kestrune
