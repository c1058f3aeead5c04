// The game's templates as content: unit files (content/units/*.json: PlayerBase stats, a model of
// primitive parts, the body and bow animators, and which parts are the equipment, armour, muzzle and
// health label), and the plain model files of items, castles, kings and effects. Each file is
// validated as a whole (every error one line: file, JSON pointer, what was expected) and turned into
// an engine template named after its path without ".json" ("units/dino_player").
//
// A unit file:
//   {"typeChar": "Dino", "isBot": false, "atkBase": 25, "hpBase": 260, "speed": 3.2,
//    "attackCoolDown": 1.2, "attackRange": 2.2, "isRanged": false, "holdColor": "#fff6c8",
//    "parts": {"renderer": "Dino/Body", "healthText": "HealthBar/Text", "sword": "...", ...},
//    "root": {model node with tag, capsule collider and rigid body},
//    "anim": {"part": "Dino", "entry": "Idle", "states": [...], "transitions": [...]},
//    "animBow": {"part": ".../Bow", ...}}          (ArcherWood and Archer only)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/level_data.h"
#include "engine/content/prefab_data.h"
#include "model/data_config.h"
#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

// The PlayerBase fields a unit file may bind to a part of its model, by their field names.
inline constexpr std::array<std::string_view, 16> kUnitPartNames{
    "renderer",     "rendererLeather", "rendererIron", "rendererGold", "rendererDiamond", "firePos",
    "shield",       "sword",           "axe",          "hammer",       "scythe",          "trident",
    "leatherArmor", "ironArmor",       "goldArmor",    "diamondArmor"};

// An animator placed on a part of the model (its tracks name paths below that part).
struct PartAnimator {
    std::string part;
    std::shared_ptr<Engine::AnimatorController> controller;
};

// A unit file as read.
struct UnitDescription {
    std::string name;  // template name, "units/dino_player"
    TypeChar typeChar = TypeChar::Human;
    bool isBot = false;
    float atkBase = 0.0f, hpBase = 0.0f;
    float speed = 1.0f;           // world units per second
    float attackCoolDown = 1.0f;  // seconds
    float attackRange = 1.0f;     // world units
    bool isRanged = false;
    glm::vec4 holdColor{1.0f, 0.96f, 0.78f, 1.0f};  // the highlight while a magic circle holds the unit
    std::array<std::string, kUnitPartNames.size()> parts;  // "" when the kind has no such part
    std::string healthText;
    Engine::PrefabNode root;
    PartAnimator anim;
    std::optional<PartAnimator> animBow;
};

// Reads a unit file's JSON; `file` names it in error lines. Null (and errors) on bad content.
std::optional<UnitDescription> ReadUnitFile(const std::string& file, const std::string& name,
                                            const nlohmann::json& json, std::vector<std::string>& errors);
// Builds the template of a unit (model, animators, PlayerBase with its stats and part references).
Engine::GameObject* BuildUnitTemplate(Engine::World& world, const UnitDescription& unit);

// The four kinds of plain model files, with what each must hold beyond a valid model.
enum class PrefabKind {
    Item,    // the object launched at the enemy: tag "Disaster", a trigger collider
    Castle,  // first child "Standing", second child "Fallen"
    King,    // an animator with a "Dead" state
    Effect,  // a particle burst ("burst") that destroys its object when it ends
};

// Reads a plain model file (items, castles, kings, effects) into PrefabData (plus the burst of an effect).
struct PrefabDescription {
    Engine::PrefabData data;
    PrefabKind kind = PrefabKind::Item;
    nlohmann::json burst;  // effects: the validated burst settings
};
std::optional<PrefabDescription> ReadPrefabFile(const std::string& file, const std::string& name,
                                                PrefabKind kind, const nlohmann::json& json,
                                                std::vector<std::string>& errors);
Engine::GameObject* BuildPrefabTemplate(Engine::World& world, const PrefabDescription& prefab);

// Template names of the castle and the king of a castle kind: "castles/yellow_castle", "kings/yellow_king".
std::string CastleTemplateName(CastleKind castle);
std::string KingTemplateName(CastleKind castle);

// Reads `<contentDir>/<name>.json` (a unit when the name starts with "units/", otherwise by folder)
// and builds its template; null and error lines when the file is missing or bad.
Engine::GameObject* LoadTemplate(Engine::World& world, const std::string& contentDir, const std::string& name,
                                 std::vector<std::string>& errors);
// Every template the tuning record names (units, items, effects) plus the seven castles and kings.
// True when all were built; every error is one line in `errors`.
bool LoadGameTemplates(Engine::World& world, const std::string& contentDir, const DataConfig& config,
                       std::vector<std::string>& errors);
// The names LoadGameTemplates builds, in order.
std::vector<std::string> GameTemplateNames(const DataConfig& config);

}  // namespace Kestrune
