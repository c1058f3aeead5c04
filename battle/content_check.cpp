// The content check: every file of a content folder read through the game's own loaders, then the
// references between them.
#include "battle/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "battle/bullet.h"
#include "battle/level_data.h"
#include "battle/unit_templates.h"
#include "cards/card_faces.h"
#include "engine/content/content_reader.h"
#include "framework/level_manager.h"
#include "model/data_config.h"

namespace Kestrune {

namespace {

namespace fs = std::filesystem;

// Takes a template name without its extension, such as "bullets/blood". With the error code passed
// in, a path that cannot be examined counts as absent instead of throwing.
bool HasFile(const std::string& dir, const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / (name + ".json"), ec);
}

// The template names of the .json files in one folder, sorted so the report is stable.
std::vector<std::string> FilesIn(const std::string& dir, const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be opened sets ec and gives an empty range, so it yields
    // no names and no error line here.
    for (const auto& entry : fs::directory_iterator(fs::path(dir) / folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // The folder is put back in front and the extension dropped, so the result has the
            // form in which the tuning record names templates and can be looked up in its map.
            names.push_back(folder + "/" + entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What the tuning record demands of one unit template; CheckContent stores these by template name
// and CheckTemplateFiles compares the unit files with them.
struct Expected {
    TypeChar kind;
    bool isBot;
    std::string place;  // where data_config.json names it
};

// Every unit file is validated on its own, then compared with the entry that names it. Items,
// castles, kings and effects have no such entry and are only read for their errors.
void CheckTemplateFiles(const std::string& dir, const std::map<std::string, Expected>& units,
                        std::vector<std::string>& errors) {
    const std::pair<const char*, PrefabKind> folders[] = {{"items", PrefabKind::Item},
                                                          {"castles", PrefabKind::Castle},
                                                          {"kings", PrefabKind::King},
                                                          {"effects", PrefabKind::Effect}};
    for (const std::string& name : FilesIn(dir, "units")) {
        const std::string file = name + ".json";
        const auto json = Engine::ReadContentJson(dir + "/" + file, file, errors);
        if (!json) continue;
        const auto unit = ReadUnitFile(file, name, *json, errors);
        const auto it = units.find(name);
        // A unit file that the tuning record does not name is fine: it has been validated, and
        // there is no kind or side to hold it to.
        if (!unit || it == units.end()) continue;
        if (unit->typeChar != it->second.kind) {
            errors.push_back(
                fmt::format("{}: /typeChar: expected \"{}\" (data_config.json {} names this template), "
                            "found \"{}\"",
                            file, Name(it->second.kind), it->second.place, Name(unit->typeChar)));
        }
        // Separate from the kind check, so a file wrong in both respects gets two lines.
        if (unit->isBot != it->second.isBot) {
            errors.push_back(
                fmt::format("{}: /isBot: expected {} (data_config.json {} names this template), found {}",
                            file, it->second.isBot, it->second.place, unit->isBot));
        }
    }
    for (const auto& [folder, kind] : folders) {
        for (const std::string& name : FilesIn(dir, folder)) {
            const std::string file = name + ".json";
            const auto json = Engine::ReadContentJson(dir + "/" + file, file, errors);
            if (!json) continue;
            // The returned description is dropped; reading is done here for the lines it adds to
            // errors.
            ReadPrefabFile(file, name, kind, *json, errors);
        }
    }
}

// A null config means the tuning record did not load. The levels are still read and their card
// amounts checked; only the look-up of unit templates is left out.
void CheckLevels(const std::string& dir, const DataConfig* config, std::vector<std::string>& errors) {
    std::ifstream in(dir + "/Levels.csv", std::ios::binary);
    if (!in) {
        errors.push_back("Levels.csv: cannot be read (missing file?)");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> levels;
    try {
        // Loading fills LevelManager's shared table, so the names are copied out before Unload
        // clears it. If loading throws, levels stays empty, the error is recorded, and Unload
        // still runs.
        LevelManager::LoadFromText("Levels.csv", text.str());
        levels = LevelManager::Levels();
    } catch (const LevelTableError& e) {
        errors.push_back(e.what());
    }
    LevelManager::Unload();  // the check must not leave its table in place of the game's
    for (const std::string& name : levels) {
        const auto level = LoadLevel(dir, name, errors);
        if (!level) continue;
        const std::string file = "levels/" + name + ".json";
        // An army-size card shows its amount on a painted face; an amount without one would read
        // as another number in the hand.
        for (size_t i = 0; i < level->objects.size(); ++i) {
            const TrackObject& o = level->objects[i];
            // Zero is treated as no amount given and needs no face.
            if (o.kind != TrackObjectKind::Card || o.amount == 0.0f) continue;
            const bool plus = o.cardType == CardType::PlusN, times = o.cardType == CardType::xN;
            if (!plus && !times) continue;
            const auto& faces = plus ? std::vector<float>(kPlusFaceAmounts.begin(), kPlusFaceAmounts.end())
                                     : std::vector<float>(kXNFaceAmounts.begin(), kXNFaceAmounts.end());
            // The comparison is exact: an amount of 10.5 does not pass on the strength of a face
            // for 10.
            if (std::find(faces.begin(), faces.end(), o.amount) == faces.end()) {
                errors.push_back(
                    fmt::format("{}: /objects/{}: expected an amount with a card face ({}), but "
                                "{} has {}",
                                file, i, fmt::join(faces, ", "), Name(o.cardType), o.amount));
            }
        }
        for (size_t i = 0; i < level->bossData.size(); ++i) {
            if (config == nullptr) break;
            const BossInfo& b = level->bossData[i];
            // The side decides which of the kind's two templates is needed, so a level can fail
            // for an enemy unit while the player's unit of the same kind is present.
            const std::string& t = config->UnitTemplate(b.model, b.isBot);
            if (!HasFile(dir, t)) {
                errors.push_back(fmt::format(
                    "{}: /units/{}: expected a unit whose template exists, but {} of {} "
                    "({}) has no file {}.json",
                    file, i, b.isBot ? "the enemy template" : "the player template", Name(b.model), t, t));
            }
        }
    }
}

}  // namespace

// The tuning record is read first because the unit and level checks draw on it. A failed step does
// not end the run, so one call gathers the errors of all steps; only a missing folder returns at
// once, with a single line.
std::vector<std::string> CheckContent(const std::string& dir) {
    std::vector<std::string> errors;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {fmt::format("{}: not a content folder (no such directory)", dir)};

    const std::optional<DataConfig> config = LoadDataConfig(dir, errors);
    std::map<std::string, Expected> units;
    if (config) {
        for (const auto& [place, name] : config->TemplateReferences()) {
            if (!HasFile(dir, name)) {
                errors.push_back(
                    fmt::format("data_config.json: {}: expected the name of a template, but \"{}\" has "
                                "no file {}.json",
                                place, name, name));
            }
        }
        // Each kind gives two expectations, one per side, and place records the path inside
        // data_config.json so that a mismatch found in a unit file can point back to its source.
        for (int k = 0; k < kTypeCharCount; ++k) {
            const auto kind = static_cast<TypeChar>(k);
            const std::string base = "/units/" + std::string(Name(kind));
            units.emplace(config->UnitTemplate(kind, false), Expected{kind, false, base + "/player"});
            units.emplace(config->UnitTemplate(kind, true), Expected{kind, true, base + "/enemy"});
        }
    }
    // Without a tuning record the map is empty, and the unit files are then checked only on their
    // own.
    CheckTemplateFiles(dir, units, errors);
    // The result can be ignored because failures also add lines to errors. The bullets folder is
    // not among those walked by CheckTemplateFiles.
    CheckBulletFiles(dir, errors);
    // Looks only for existence. The walk over the castles and kings folders has read the files
    // that are there, but it cannot notice one that is absent.
    for (size_t c = 0; c < kCastleNames.size(); ++c) {
        for (const std::string& t :
             {CastleTemplateName(static_cast<CastleKind>(c)), KingTemplateName(static_cast<CastleKind>(c))}) {
            if (!HasFile(dir, t)) {
                errors.push_back(
                    fmt::format("{}.json: expected the template of {} (every castle kind has a castle "
                                "and a king), but there is no such file",
                                t, kCastleNames[c]));
            }
        }
    }
    CheckLevels(dir, config ? &*config : nullptr, errors);
    return errors;
}

}  // namespace Kestrune
