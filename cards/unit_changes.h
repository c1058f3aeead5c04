// What a released card does to the units in the magic circle, kind by kind: equipment and the
// health bonus, evolution, replacement by a unit of another kind, the swarms that turn one unit
// into several creatures, the cannon, and the launch of the four item cards. Also the squad
// vocabulary the circle shares with these changes: a unit's squad base, its side lists, the
// formation cells around a base, and units made from the templates of a side.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class CapsuleCollider;
class GameObject;
}  // namespace Engine

class PlayerBase;
struct DataConfig;

// The offset (dx, dz) of formation cell `index` around a squad base, one world unit per step:
// cells are numbered in spiral order ring by ring, each ring starting at (r, 0) and walking +dz,
// -dx, -dz, +dx and +dz again, so ring 1 is (1,0) (1,1) (0,1) (-1,1) (-1,0) (-1,-1) (0,-1) (1,-1).
// The base's own cell (0, 0) is never returned. A negative index is an out-of-range error.
glm::ivec2 FormationCell(int index);

// A card that replaces a unit by one unit of another kind, with how the newcomer appears.
struct ReplacementKind {
    CardType card;
    TypeChar kind;
    const char* sound;
    float popIn;      // uniform scale reached over 0.5 s
    float settle;     // then reached over 0.25 s
    bool idle;        // fires the body animator's "Idle" trigger
    bool redBar;      // an enemy's newcomer gets a red health bar
    bool reRegister;  // joins its side list anew and takes the opposing list as its enemies
};
// The replacement of a card kind, or null for kinds that do not replace units.
const ReplacementKind* FindReplacement(CardType card);

namespace UnitChanges {

inline constexpr float kFormationMove = 0.75f;        // seconds a new member walks to its cell
inline constexpr float kRecalculateDelay = 0.1f;      // seconds of real time before new stats
inline constexpr float kEvolveGrowth = 12.0f / 7.0f;  // 1.8 x 2 / 2.1

// The tuning record the battle reads: the one installed for the units, else the runner's. An
// error naming the fix when there is none.
const DataConfig& TuningRecord();

// The unit itself when it is a squad base, otherwise its basePlayer (null when it has neither).
PlayerBase* SquadBase(PlayerBase& unit);
// GameController's list of the unit's side and of the other side (null without a controller).
std::vector<PlayerBase*>* SideList(const PlayerBase& unit);
std::vector<PlayerBase*>* OpposingList(const PlayerBase& unit);
void RemoveFromList(std::vector<PlayerBase*>* list, const PlayerBase* unit);

// The unit's capsule collider (its trigger and hit volume), or null.
Engine::CapsuleCollider* Capsule(PlayerBase& unit);
void SetCapsuleEnabled(PlayerBase& unit, bool enabled);

// A new unit from the template of `kind` for a side (isBot: the enemy's) at a pose; its own
// initialisation joins it to its side list. Null, with an error line, when the template is missing.
PlayerBase* CreateUnit(TypeChar kind, bool isBot, const glm::vec3& position, const glm::quat& rotation);
// Puts an object under the level root, keeping its world pose (no level: left where it is).
void PlaceUnderLevel(Engine::GameObject& object);

// Makes `member` a member of squad `base`: collider off, appended to base's adj, basePlayer set,
// isBase cleared, placed under the level root, and walked over 0.75 s to the formation cell that
// follows the base's members, on the ground it stands on; its collider comes back on when it
// arrives.
void JoinFormation(PlayerBase& member, PlayerBase& base);

// Writes the twelve card counters in TakeCardCollected's order.
void GiveCardCollected(PlayerBase& unit, const std::array<int, 12>& counters);
// Colours the bar under the unit's health label (its "Fill" part, or the bar itself).
void ColourHealthBar(PlayerBase& unit, const glm::vec4& colour);
// CalculateAtk, then CalculateHp, after 0.1 s of real time (dropped if the unit is gone).
void RecalculateLater(PlayerBase& unit);

// The change of a card kind on one unit of the circle, for every kind that changes units one
// by one (equipment, HpUp, Evolve, the replacements and the swarms). Other kinds change nothing.
void ApplyToUnit(PlayerBase& unit, CardType card, float amount);
// The cannon, once per release, at the nearest unit of the circle.
void Cannon(PlayerBase& nearest);
// The launch of an item card (Tnt, Ufo, Meteor, Poison) from the circle's position towards the
// first unit that entered the circle. Returns the item object, or null for another kind.
Engine::GameObject* LaunchItem(const glm::vec3& circlePosition, PlayerBase& first, CardType card);

// Card kinds that launch an item instead of changing units.
bool IsItemCard(CardType card);

}  // namespace UnitChanges

}  // namespace Kestrune
