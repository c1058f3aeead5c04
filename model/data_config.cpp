/*
 * Turns the JSON of the tuning record into a DataConfig and answers look-ups on it afterwards.
 * ParseDataConfig and LoadDataConfig differ in where the JSON comes from; both hand it to
 * ReadDataConfig, which passes the root of one ContentReader to the section readers. They fill the
 * same record in turn, while problems gather in the reader instead of ending the work at the first
 * one. The reader's verdict comes last: a record with errors is dropped and its messages go to the
 * caller.
 */
#include "model/data_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "engine/content/content_reader.h"

namespace Kestrune {

using Engine::ContentNode;
using Engine::ContentReader;

// The result points into collectionCard, so it is good only while that list is unchanged. A second
// record of the same kind is never reached.
const CardData* DataConfig::FindCardData(CardType type) const {
    for (const CardData& c : collectionCard) {
        if (c.cardType == type) return &c;
    }
    return nullptr;
}

// A number outside the enumeration makes at() throw std::out_of_range; a negative one turns into a
// huge index and throws too. The returned text belongs to the record.
const std::string& DataConfig::UnitTemplate(TypeChar kind, bool isBot) const {
    const UnitTemplates& t = unitTemplates.at(static_cast<size_t>(kind));
    return isBot ? t.enemy : t.player;
}

// The places repeat the keys that ReadEffectNames and ReadTemplateNames read. A new template field
// has to be added here as well, or the content check will not see its name.
std::vector<std::pair<std::string, std::string>> DataConfig::TemplateReferences() const {
    std::vector<std::pair<std::string, std::string>> out{
        {"/effectEnemyDead", effectEnemyDead},
        {"/effectCollectCard", effectCollectCard},
        {"/effectUpgrade", effectUpgrade},
        {"/effectHit", effectHit},
        {"/effectHit2", effectHit2},
        {"/effectPoison", effectPoison},
        {"/effectMeteor", effectMeteor},
        {"/effectUfo", effectUfo},
        {"/effectTnt", effectTnt},
        {"/effectDestroyObstacle", effectDestroyObstacle},
        {"/effectUnitChange", effectUnitChange},
        {"/items/tnt", itemTnt},
        {"/items/meteor", itemMeteor},
        {"/items/poison", itemPoison},
        {"/items/ufo", itemUfo},
    };
    // Kind 1 adds "/units/Dino/player" and "/units/Dino/enemy".
    for (int k = 0; k < kTypeCharCount; ++k) {
        const std::string kind(kTypeCharNames[static_cast<size_t>(k)]);
        out.emplace_back("/units/" + kind + "/player", unitTemplates[static_cast<size_t>(k)].player);
        out.emplace_back("/units/" + kind + "/enemy", unitTemplates[static_cast<size_t>(k)].enemy);
    }
    return out;
}

namespace {

CardData ReadCardData(const ContentNode& n) {
    CardData c;
    // Choice gives the position of the text in the name table, and the cast takes that position as
    // the enumeration value: "Shield" is entry 2, and CardType::Shield is 2. The table and the
    // enumeration must therefore keep the same order.
    c.cardType = static_cast<CardType>(n["cardType"].Choice(kCardTypeNames));
    c.avatar = n["avatar"].Name();
    c.cost = n["cost"].Float(0.0f);
    c.hpBase = n["hpBase"].Float(0.0f);
    c.atkBase = n["atkBase"].Float(0.0f);
    c.methodUnlock = static_cast<MethodUnlock>(n["methodUnlock"].Choice(kMethodUnlockNames));
    c.levelRequired = n["levelRequired"].Int(1, 100000, 1);
    // These two keys may be left out, and then read as false.
    c.unlockByLevel = n.Optional("unlockByLevel").Bool(false);
    c.adUsing = n.Optional("adUsing").Bool(false);
    return c;
}

// A name's position is the mission number kept in MissionInfo, so "KillSpiders" is 4. A name added
// here also obliges the content to describe that kind, as ReadDataConfig checks each one.
constexpr std::array<std::string_view, 6> kMissionNames{"WinBattles",     "CollectCards", "UsePlusCard",
                                                        "UseEvolveCards", "KillSpiders",  "LoseBattles"};

MissionInfo ReadMission(const ContentNode& n) {
    MissionInfo m;
    m.typeMission = n["typeMission"].Choice(kMissionNames);
    m.title1 = n["title1"].Name();
    m.title2 = n["title2"].String();
    m.amountRequest = n["amountRequest"].Int(1);
    m.typeReward = static_cast<TypeReward>(n["typeReward"].Choice(kTypeRewardNames));
    // The name table is shared with other rewards and contains "Card", so Choice accepts it and
    // missions have to refuse it separately.
    if (m.typeReward == TypeReward::Card)
        n["typeReward"].Fail("\"Money\" or \"Gem\" (missions pay coins or gems)");
    m.amountReward = n["amountReward"].Int(1);
    m.amountStarReward = n["amountStarReward"].Int(0);
    return m;
}

// The names of the effect templates.
void ReadEffectNames(const ContentNode& root, DataConfig& d) {
    d.effectEnemyDead = root["effectEnemyDead"].Name();
    d.effectCollectCard = root["effectCollectCard"].Name();
    d.effectUpgrade = root["effectUpgrade"].Name();
    d.effectHit = root["effectHit"].Name();
    d.effectHit2 = root["effectHit2"].Name();
    d.effectPoison = root["effectPoison"].Name();
    d.effectMeteor = root["effectMeteor"].Name();
    d.effectUfo = root["effectUfo"].Name();
    d.effectTnt = root["effectTnt"].Name();
    d.effectDestroyObstacle = root["effectDestroyObstacle"].Name();
    d.effectUnitChange = root["effectUnitChange"].Name();
}

// The character progress steps and the per-card records.
void ReadCards(const ContentNode& root, DataConfig& d) {
    const ContentNode listCard = root["listCard"];
    for (const ContentNode& n : listCard.Elements()) {
        d.listCard.push_back({n["id"].Int(0), n["avatar"].Name(), n["lockAvatar"].Name()});
    }
    // Tested after the loop, so problems inside the entries are reported along with the excess.
    if (listCard.Size() > 40) listCard.Fail("at most 40 progress steps");

    // Every card kind needs a record: a lookup of a missing kind is an authoring error at play.
    const ContentNode collection = root["collectionCard"];
    for (const ContentNode& n : collection.Elements())
        d.collectionCard.push_back(ReadCardData(n));
    // Without this test an absent list would add a message for each of the 38 kinds.
    if (collection.exists()) {
        // Kinds are gathered rather than counted: 38 records with Dino twice and no Fox have the
        // right number, yet Fox is still reported.
        std::set<CardType> present;
        for (const CardData& c : d.collectionCard)
            present.insert(c.cardType);
        for (int i = 0; i < kCardTypeCount; ++i) {
            if (!present.count(static_cast<CardType>(i))) {
                collection.Report(fmt::format("no record for card kind \"{}\": every kind needs one",
                                              kCardTypeNames[static_cast<size_t>(i)]));
            }
        }
    }
}

// The names of the unit and item templates.
void ReadTemplateNames(const ContentNode& root, DataConfig& d) {
    const ContentNode units = root["units"];
    for (int k = 0; k < kTypeCharCount; ++k) {
        const ContentNode pair = units[kTypeCharNames[static_cast<size_t>(k)]];
        // The slot is the TypeChar value, the same index UnitTemplate uses: the "Dragon" pair goes
        // to slot 7.
        d.unitTemplates[static_cast<size_t>(k)] = {pair["player"].Name(), pair["enemy"].Name()};
    }
    const ContentNode items = root["items"];
    d.itemTnt = items["tnt"].Name();
    d.itemMeteor = items["meteor"].Name();
    d.itemPoison = items["poison"].Name();
    d.itemUfo = items["ufo"].Name();
}

// The skies and the reward pictures.
void ReadLooks(const ContentNode& root, DataConfig& d) {
    const ContentNode skies = root["listSkybox"];
    constexpr std::array<std::string_view, 4> kSkyNames{"Cloud", "City", "Desert", "Dark"};
    for (const ContentNode& n : skies.Elements()) {
        SkyMaterial s;
        s.name = std::string(kSkyNames[static_cast<size_t>(n["name"].Choice(kSkyNames))]);
        s.horizon = n["horizon"].Color();
        s.zenith = n["zenith"].Color();
        d.listSkybox.push_back(s);
    }
    // The entries keep the order of the file and are found by position, so the file has to list
    // them in the order of this message.
    if (skies.exists() && skies.Size() != kSkyNames.size())
        skies.Report("expected four skies: Cloud, City, Desert, Dark");

    const ContentNode rewards = root["listImgReward"];
    for (const ContentNode& n : rewards.Elements())
        d.listImgReward.push_back(n.Name());
    // Positions 0 and 1 serve the two card rewards and position 2 each later one, so three
    // pictures cover any number of wins. A longer list is accepted.
    if (rewards.exists() && rewards.Size() < 3)
        rewards.Report(
            "expected three reward pictures: the two card rewards (Spider2099, SpiderGwen), then the gems");
}

}  // namespace

std::optional<DataConfig> ReadDataConfig(const std::string& file, const nlohmann::json& json,
                                         std::vector<std::string>& errors) {
    ContentReader reader(file, json);
    ContentNode root = reader.root();
    DataConfig d;
    ReadEffectNames(root, d);
    ReadCards(root, d);
    d.damageUpPerLevel = root["damageUpPerLevel"].Float(0.0f, 10.0f);
    d.hpUpPerLevel = root["hpUpPerLevel"].Float(0.0f, 10.0f);
    d.goldPerLvDamage = root["goldPerLvDamage"].Int(0);
    d.goldPerLvHp = root["goldPerLvHp"].Int(0);
    // The lower bound keeps both figures above zero: a bullet covers range during lifeTime, so 20
    // units in 2 seconds means 10 units per second.
    d.range = root["range"].Float(0.001f);
    d.lifeTime = root["lifeTime"].Float(0.001f);
    ReadTemplateNames(root, d);
    ReadLooks(root, d);
    const ContentNode missions = root["listDailyMission"];
    for (const ContentNode& n : missions.Elements())
        d.listDailyMission.push_back(ReadMission(n));
    if (missions.exists()) {
        // Every kind can be handed out, so every kind needs its description.
        for (int kind = 0; kind < static_cast<int>(kMissionNames.size()); ++kind) {
            // The kind number is compared with the position Choice gave, so the catalogue may be
            // in any order and may describe a kind more than once.
            const bool described = std::any_of(d.listDailyMission.begin(), d.listDailyMission.end(),
                                               [&](const MissionInfo& m) { return m.typeMission == kind; });
            if (!described)
                missions.Report(fmt::format(
                    "no entry for mission kind \"{}\": every kind can be handed out, so each needs one",
                    kMissionNames[static_cast<size_t>(kind)]));
        }
    }

    // Has to follow all the reads above, since a key that has not been read yet would count as
    // unknown.
    reader.ReportUnknownKeys();
    if (!reader.ok()) {
        // Appended, so messages the caller has already gathered from other content stay in the
        // list.
        errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
        return std::nullopt;
    }
    return d;
}

std::optional<DataConfig> ParseDataConfig(const std::string& file, const std::string& text,
                                          std::vector<std::string>& errors) {
    auto json = Engine::ParseContentJson(file, text, errors);
    // Text that does not parse has already put its message in errors, so nothing is added here.
    return json ? ReadDataConfig(file, *json, errors) : std::nullopt;
}

std::optional<DataConfig> LoadDataConfig(const std::string& contentDir, std::vector<std::string>& errors) {
    // Kept apart from the folder so that error lines name just the file.
    const std::string name = "data_config.json";
    auto json = Engine::ReadContentJson(contentDir + "/" + name, name, errors);
    return json ? ReadDataConfig(name, *json, errors) : std::nullopt;
}

}  // namespace Kestrune
