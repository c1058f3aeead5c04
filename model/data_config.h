// The tuning record: per-card figures, upgrade and bullet tuning, the names of the unit, item and
// effect templates, the skies, the reward images and the daily-mission catalogue. Authored in
// content/data_config.json, read once at start-up, read-only afterwards.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "model/game_types.h"

namespace Kestrune {

// How a card of the collection is unlocked.
enum class MethodUnlock : int32_t { None = 0, Level = 1, Money = 2, Gem = 3 };
inline constexpr std::array<std::string_view, 4> kMethodUnlockNames{"None", "Level", "Money", "Gem"};

// What a reward pays.
enum class TypeReward : int32_t { Money = 0, Gem = 1, Card = 2 };
inline constexpr std::array<std::string_view, 3> kTypeRewardNames{"Money", "Gem", "Card"};

// The tuning record of one card kind.
struct CardData {
    CardType cardType = CardType::PlusN;
    std::string avatar;    // image of the card
    float cost = 0.0f;     // base price of unlocking and levelling
    float hpBase = 0.0f;   // health contribution at card level 1
    float atkBase = 0.0f;  // attack contribution at card level 1 (an item's damage for items)
    MethodUnlock methodUnlock = MethodUnlock::None;
    int levelRequired = 1;  // player level from which the card can be unlocked
    bool unlockByLevel = false;
    bool adUsing = false;  // the collection offers its use button as a rewarded video
};

// One entry of the daily-mission catalogue. The mission kind is a number of the mission
// enumeration (win battles 0, collect cards 1, use plus cards 2, use evolve cards 3, kill
// spiders 4, lose battles 5).
struct MissionInfo {
    int typeMission = 0;
    std::string title1;
    std::string title2;
    int amountRequest = 1;  // the target
    TypeReward typeReward = TypeReward::Money;
    int amountReward = 0;
    int amountStarReward = 1;
};

// A sky: a vertical gradient from the horizon colour to the zenith colour.
struct SkyMaterial {
    std::string name;
    glm::vec4 horizon{1.0f};
    glm::vec4 zenith{1.0f};
};

// Template names of one unit kind, one for each side.
struct UnitTemplates {
    std::string player;
    std::string enemy;
};

struct DataConfig {
    // A step of the new-character progress panel (a plain display record). It lives in the tuning
    // record's scope: the name Card alone is the card object of the track and the hand.
    struct Card {
        int id = 0;
        std::string avatar;      // image shown when the step is reached
        std::string lockAvatar;  // image of the locked state
    };

    std::string effectEnemyDead;
    std::string effectCollectCard;
    std::string effectUpgrade;
    std::string effectHit;
    std::string effectHit2;
    std::string effectPoison;
    std::string effectMeteor;
    std::string effectUfo;
    std::string effectTnt;
    std::vector<Card> listCard;  // at most 40 steps
    std::string effectDestroyObstacle;
    std::string effectUnitChange;  // the puff where a card turns a unit into another
    std::vector<CardData> collectionCard;
    float damageUpPerLevel = 0.1f;  // fraction of attack added per damage upgrade level
    float hpUpPerLevel = 0.1f;      // fraction of health added per health upgrade level
    int goldPerLvDamage = 100;      // coins per damage upgrade level in the price
    int goldPerLvHp = 100;          // coins per health upgrade level in the price
    float range = 20.0f;            // world units a bullet travels in its life time
    float lifeTime = 2.0f;          // seconds a bullet lives
    std::array<UnitTemplates, kTypeCharCount> unitTemplates;  // by TypeChar value
    std::string itemTnt;                                      // the explosive
    std::string itemMeteor;
    std::string itemPoison;
    std::string itemUfo;                  // the flying saucer
    std::vector<SkyMaterial> listSkybox;  // by the level's sky: Cloud, City, Desert, Dark
    // The chest's best-reward pictures, by the number of best rewards already won: the two card
    // rewards (Spider2099, then SpiderGwen), then the gem reward of every later one.
    std::vector<std::string> listImgReward;
    std::vector<MissionInfo> listDailyMission;

    // The record of a card kind: the first of collectionCard with that kind, or null.
    const CardData* FindCardData(CardType type) const;
    // The template of a unit kind for a side (isBot: the enemy's).
    const std::string& UnitTemplate(TypeChar kind, bool isBot) const;
    // Every template name the record refers to, with the place it is named (for the content check).
    std::vector<std::pair<std::string, std::string>> TemplateReferences() const;
};

// Reads content/data_config.json. On bad content: nullopt, and one line per error in `errors`.
std::optional<DataConfig> LoadDataConfig(const std::string& contentDir, std::vector<std::string>& errors);
// Reads a record from JSON text; `file` names the source in error lines.
std::optional<DataConfig> ParseDataConfig(const std::string& file, const std::string& text,
                                          std::vector<std::string>& errors);

// The holder through which the game reaches the tuning record.
struct DataConfigSO {
    Kestrune::DataConfig DataConfig;  // named as the game reads it: dataConfig.DataConfig
};

}  // namespace Kestrune
