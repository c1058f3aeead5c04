/*
 * Reads a level from JSON into a LevelData and checks it on the way. ParseLevel takes the text
 * from the caller and LoadLevel reads it from the content folder; both end in ReadLevel. ReadLevel
 * reads the track first, as ReadUnit and ReadObject check positions against its length and border,
 * and compares ids once the objects are known. Problems are collected so that an author sees many
 * at once, and a single one means that no level is returned.
 */
#include "battle/level_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/content/content_reader.h"

namespace Kestrune {

using Engine::ContentNode;
using Engine::ContentReader;

int LevelData::CountOf(TrackObjectKind kind) const {
    return static_cast<int>(
        std::count_if(objects.begin(), objects.end(), [&](const TrackObject& o) { return o.kind == kind; }));
}

namespace {

constexpr std::array<std::string_view, 2> kSides{"player", "enemy"};
// BuildLevel's ground goes 52 units past the end marker and 30 to each side, so a unit within
// these limits has ground under it. Widening them beyond that needs a larger ground too.
constexpr float kBattlefieldDepth = 40.0f;  // world units past the end marker where units may stand
constexpr float kBattlefieldHalfWidth = 9.0f;

// A whole number in [lo, hi] that is not 0 (card amounts).
float WholeAmount(const ContentNode& n, int lo, int hi, bool allowSmall) {
    const float v = n.Float();
    // The range check is meant for a value that is present; a missing one is returned as Float
    // gave it.
    if (!n.exists()) return v;
    // The floor comparison rejects fractions such as 2.5. With allowSmall false, 1 and -1 are
    // refused too, while 2 and -2 pass.
    if (v != std::floor(v) || v < static_cast<float>(lo) || v > static_cast<float>(hi) || v == 0.0f ||
        (!allowSmall && std::abs(v) < 2.0f)) {
        n.Fail(allowSmall ? fmt::format("a whole number from {} to {}, not 0", lo, hi)
                          : fmt::format("a whole number from {} to {}, not -1, 0 or 1", lo, hi));
    }
    return v;
}

BossInfo ReadUnit(const ContentNode& n, const TrackData& track) {
    BossInfo u;
    // Choice gives an index into the name list, so the cast is right only while the names keep the
    // order of the enumeration. The same holds for the other choices in this file.
    u.model = static_cast<TypeChar>(n["kind"].Choice(kTypeCharNames));
    // Index 1 in kSides is "enemy"; swapping the two names would swap the sides.
    u.isBot = n["side"].Choice(kSides) == 1;
    u.hp = n["hp"].Float(1.0f);
    u.atk = n["atk"].Float(0.0f);
    const ContentNode pos = n["position"];
    u.position = pos.Vec3();
    // Both limits are allowed here: on a track of length 100 a unit may stand from z 100 to z 140.
    if (pos.exists() && (u.position.z < track.length || u.position.z > track.length + kBattlefieldDepth ||
                         std::abs(u.position.x) > kBattlefieldHalfWidth)) {
        pos.Fail(fmt::format("a place on the battlefield: x from -{} to {}, z from {} to {}",
                             kBattlefieldHalfWidth, kBattlefieldHalfWidth, track.length,
                             track.length + kBattlefieldDepth));
    }
    u.scale = n.Optional("scale").Vec3(glm::vec3(1.0f));
    u.rotate = n.Optional("rotate").Vec3(glm::vec3(0.0f));
    return u;
}

TrackObject ReadObject(const ContentNode& n, const TrackData& track) {
    TrackObject o;
    o.kind = static_cast<TrackObjectKind>(n["kind"].Choice(kTrackObjectKindNames));
    o.id = n.Optional("id").String();
    const ContentNode pos = n["position"];
    o.position = pos.Vec3();
    // Unlike for units, the z limits themselves are refused, so nothing lies on the start line or
    // on the end marker's position. Sideways an object may be 1 unit beyond the border: with 3.5,
    // x goes from -4.5 to 4.5.
    if (pos.exists() && (o.position.z <= 0.0f || o.position.z >= track.length ||
                         std::abs(o.position.x) > track.border + 1.0f)) {
        pos.Fail(fmt::format("a place on the track: x from -{} to {}, z between 0 and {}",
                             track.border + 1.0f, track.border + 1.0f, track.length));
    }
    o.rotate = n.Optional("rotate").Vec3(glm::vec3(0.0f));
    // Reads just the fields that belong to the kind; the others keep the defaults of TrackObject.
    switch (o.kind) {
        case TrackObjectKind::Card: {
            o.cardType = static_cast<CardType>(n["cardType"].Choice(kCardTypeNames));
            switch (o.cardType) {
                case CardType::PlusN:
                    o.amount = WholeAmount(n["amount"], -10, 10, true);
                    break;
                case CardType::xN:
                    // Allows -5 to -2 and 2 to 5.
                    o.amount = WholeAmount(n["amount"], -5, 5, false);
                    break;
                // These amounts are counts, so negative numbers are out and 1 is allowed.
                case CardType::Bee:
                case CardType::Fox:
                    o.amount = WholeAmount(n["amount"], 1, 20, true);
                    break;
                default:
                    // For the remaining kinds the amount may be left out and is then 0; fractions
                    // are accepted.
                    o.amount = n.Optional("amount").Float(0.0f, 100.0f, 0.0f);
                    break;
            }
            break;
        }
        case TrackObjectKind::Gate:
            o.gateType = static_cast<GateType>(n["gateType"].Choice(kGateTypeNames));
            o.isMove = n.Optional("isMove").Bool(false);
            o.speed = n.Optional("speed").Float(0.0f, 20.0f, 1.0f);
            break;
        case TrackObjectKind::Axe:
            o.speed = n["speed"].Float(1.0f, 1000.0f, 90.0f);
            o.angle = n.Optional("angle").Float(-50.0f, 50.0f, 0.0f);
            break;
        case TrackObjectKind::Saw:
            o.speed = n.Optional("speed").Float(0.1f, 100.0f, 10.0f);
            break;
        case TrackObjectKind::Trap:
            o.typeTrap = static_cast<TypeTrap>(n["typeTrap"].Choice(kTypeTrapNames));
            break;
        case TrackObjectKind::Hand:
            o.coolDown = n["coolDown"].Float(0.1f, 60.0f, 2.0f);
            break;
        case TrackObjectKind::DoorButton:
            // The names are only collected here. Whether they belong to doors is checked in
            // ReadLevel, since a door may come later in the list.
            for (const ContentNode& d : n["doors"].Elements())
                o.doors.push_back(d.Name());
            // This message is for a list that is present but has no entries; Has keeps it away
            // from a missing key.
            if (o.doors.empty() && n.Has("doors")) n["doors"].Fail("the ids of one or more door traps");
            break;
        case TrackObjectKind::Thief:
        case TrackObjectKind::Ball:
        case TrackObjectKind::Key:
            break;
    }
    return o;
}

std::optional<LevelData> ReadLevel(const std::string& file, const std::string& name,
                                   const nlohmann::json& json, std::vector<std::string>& errors) {
    ContentReader reader(file, json);
    ContentNode root = reader.root();
    LevelData level;
    level.name = name;
    level.skyBox = static_cast<SkyBox>(root["sky"].Choice(kSkyBoxNames));
    level.castle = static_cast<CastleKind>(root["castle"].Choice(kCastleNames));
    const ContentNode track = root["track"];
    level.track.length = track["length"].Float(20.0f, 1000.0f, 100.0f);
    level.track.border = track.Optional("border").Float(1.0f, 20.0f, 3.5f);
    // The colour the track already has is passed as the default, so a level without this key keeps
    // it.
    level.track.groundColor = track.Optional("ground").Color(level.track.groundColor);
    level.track.roadColor = track.Optional("road").Color(level.track.roadColor);

    for (const ContentNode& n : root["units"].Elements())
        level.bossData.push_back(ReadUnit(n, level.track));
    const bool anyPlayer =
        std::any_of(level.bossData.begin(), level.bossData.end(), [](auto& u) { return !u.isBot; });
    // Without a list of units this message would add nothing, so it is given only when the key is
    // there.
    if (root.Has("units") && !anyPlayer)
        root["units"].Report("expected at least one unit with \"side\": \"player\"");

    // The nodes are kept because objects[i] and level.objects[i] describe the same object; the
    // checks below use the index to point an error at its place in the file.
    const std::vector<ContentNode> objects = root["objects"].Elements();
    for (const ContentNode& n : objects)
        level.objects.push_back(ReadObject(n, level.track));

    // Ids are unique; a door button names door traps that exist.
    std::map<std::string, size_t> ids;
    // First pass: map each id to its object's index. On a duplicate the map keeps the first object
    // and the later one gets the error. Objects without an id are left out, so they can't clash
    // with each other.
    for (size_t i = 0; i < level.objects.size(); ++i) {
        const std::string& id = level.objects[i].id;
        if (id.empty()) continue;
        if (!ids.emplace(id, i).second)
            objects[i]["id"].Fail(fmt::format("an id not used before (\"{}\" is)", id));
    }
    // Second pass, after the map is complete, so a button can name a door that is listed after it.
    for (size_t i = 0; i < level.objects.size(); ++i) {
        const TrackObject& o = level.objects[i];
        for (size_t d = 0; d < o.doors.size(); ++d) {
            auto it = ids.find(o.doors[d]);
            // An id that exists but belongs to a gate, or to a trap of another type, fails just
            // like an unknown one.
            const bool isDoor = it != ids.end() && level.objects[it->second].kind == TrackObjectKind::Trap &&
                                level.objects[it->second].typeTrap == TypeTrap::Door;
            if (!isDoor) {
                // The path is put together by hand because only the names of the doors were kept:
                // the first door of a button gets "/doors/0" after the button's own pointer.
                reader.AddError(
                    fmt::format("{}/doors/{}", objects[i].pointer(), d),
                    fmt::format("expected the id of a trap with \"typeTrap\": \"Door\", found \"{}\"",
                                o.doors[d]));
            }
        }
    }
    // Has to follow the reading above, when the keys the format uses have been asked for, and
    // precede the ok test, so that its findings count.
    reader.ReportUnknownKeys();
    if (!reader.ok()) {
        // Appended, so errors the caller gathered from other files stay in the list.
        errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
        return std::nullopt;
    }
    return level;
}

}  // namespace

std::optional<LevelData> ParseLevel(const std::string& file, const std::string& name, const std::string& text,
                                    std::vector<std::string>& errors) {
    auto json = Engine::ParseContentJson(file, text, errors);
    return json ? ReadLevel(file, name, *json, errors) : std::nullopt;
}

std::optional<LevelData> LoadLevel(const std::string& contentDir, const std::string& name,
                                   std::vector<std::string>& errors) {
    // The relative path, such as "levels/forest.json", is what error messages show; the content
    // folder is put in front only for opening the file.
    const std::string file = "levels/" + name + ".json";
    // The name becomes part of a path, so separators and ".." are refused to keep it inside the
    // levels folder. An empty name would ask for "levels/.json".
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        name.find("..") != std::string::npos) {
        errors.push_back(fmt::format("level name \"{}\" is not a plain file name", name));
        return std::nullopt;
    }
    auto json = Engine::ReadContentJson(contentDir + "/" + file, file, errors);
    return json ? ReadLevel(file, name, *json, errors) : std::nullopt;
}

}  // namespace Kestrune
