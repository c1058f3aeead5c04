// One level as authored in content/levels/<name>.json: its sky and castle, the units placed before
// the castle, the track with every object on it. Loaded and validated as a whole before the
// level starts; a level with any error does not start.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "model/game_types.h"
#include "model/track_types.h"

namespace Kestrune {

enum class SkyBox : int32_t { Cloud = 0, City = 1, Desert = 2, Dark = 3 };
inline constexpr std::array<std::string_view, 4> kSkyBoxNames{"Cloud", "City", "Desert", "Dark"};

enum class CastleKind : int32_t {
    YellowCastle = 0,
    GrayCastle = 1,
    PurpleCastle = 2,
    BrownCastle = 3,
    RedCastle = 4,
    BlackCastle = 5,
    BlueCastle = 6,
};
inline constexpr std::array<std::string_view, 7> kCastleNames{
    "YellowCastle", "GrayCastle", "PurpleCastle", "BrownCastle", "RedCastle", "BlackCastle", "BlueCastle"};

// A unit placed by the level (a squad base): its kind and side pick the template.
struct BossInfo {
    float hp = 100.0f;   // health base
    float atk = 10.0f;   // attack base
    bool isBot = false;  // true: the enemy's
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 rotate{0.0f};  // Euler degrees
    TypeChar model = TypeChar::Human;
};

enum class TrackObjectKind : int32_t {
    Card,        // a card lying on the track
    Gate,        // gives or takes a random card
    Thief,       // steals a card and keeps it on show
    Axe,         // swinging axe
    Saw,         // sliding saw
    Trap,        // breakable trap (cube, hammer, door, spike)
    Ball,        // bouncing ball
    Hand,        // a hand striking at intervals
    DoorButton,  // opens the doors it names
    Key,         // a key for the chest
};
inline constexpr std::array<std::string_view, 10> kTrackObjectKindNames{
    "card", "gate", "thief", "axe", "saw", "trap", "ball", "hand", "doorButton", "key"};

struct TrackObject {
    TrackObjectKind kind = TrackObjectKind::Card;
    std::string id;  // optional; doors are named so that a button can open them
    glm::vec3 position{0.0f};
    glm::vec3 rotate{0.0f};  // Euler degrees
    // card
    CardType cardType = CardType::PlusN;
    float amount = 0.0f;  // units added (PlusN), factor (xN), creature count (Bee, Fox)
    // gate
    GateType gateType = GateType::PlusCard;
    bool isMove = false;  // slides across the track
    // gate, axe and saw: motion speed (gate: sliding factor; axe: degrees per second; saw: default 10)
    float speed = 0.0f;
    // axe: the swing's starting angle, degrees about z from the vertical (default 0)
    float angle = 0.0f;
    // trap
    TypeTrap typeTrap = TypeTrap::Cube;
    // hand: seconds between strikes
    float coolDown = 2.0f;
    // door button: ids of the door traps it opens
    std::vector<std::string> doors;
};

struct TrackData {
    float length = 100.0f;  // world units from the start line to the end marker (+Z)
    float border = 3.5f;    // half width; the runner steers within it
    glm::vec4 groundColor{0.45f, 0.75f, 0.4f, 1.0f};
    glm::vec4 roadColor{0.85f, 0.8f, 0.7f, 1.0f};
};

struct LevelData {
    std::string name;
    SkyBox skyBox = SkyBox::Cloud;
    CastleKind castle = CastleKind::YellowCastle;
    TrackData track;
    std::vector<BossInfo> bossData;
    std::vector<TrackObject> objects;

    // The end marker: the middle of the track's far end.
    glm::vec3 endPosition() const { return {0.0f, 0.0f, track.length}; }
    int CountOf(TrackObjectKind kind) const;
};

// Reads content/levels/<name>.json. On bad content: nullopt and one line per error.
std::optional<LevelData> LoadLevel(const std::string& contentDir, const std::string& name,
                                   std::vector<std::string>& errors);
std::optional<LevelData> ParseLevel(const std::string& file, const std::string& name, const std::string& text,
                                    std::vector<std::string>& errors);

}  // namespace Kestrune
