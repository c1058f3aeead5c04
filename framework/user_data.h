// UserData: the player's persisted record, and its compact JSON form. The keys are the field names
// and appear in the order below; enumerations are stored as their integer values. Reading is
// strict about kinds (a text where a number belongs is an error naming the key) and lenient about
// absence (a missing key keeps the value of a new record), so older files load.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_types.h"
#include "model/type_mission.h"

namespace Kestrune {

// One card type's collection state (Profile::CardInformation). At most one record per card type.
struct ProfileCardInformation {
    int idCard = 0;        // always 0: nothing assigns it
    int currentLevel = 1;  // the card's level
    CardType cardType = CardType::PlusN;
    bool isUnlock = false;  // the player owns the card
    bool operator==(const ProfileCardInformation&) const = default;
};

// One daily mission in progress.
struct CurrentMissionInfo {
    int idSlot = 0;  // slot on the daily-mission screen
    TypeMission typeMission = TypeMission::WinBattles;
    int currentProgress = 0;
    bool operator==(const CurrentMissionInfo&) const = default;
};

// One chosen start card.
struct SelectedCardInfo {
    int idSlot = 0;  // 0-based slot
    CardType cardType = CardType::PlusN;
    bool operator==(const SelectedCardInfo&) const = default;
};

struct UserData {
    int nCoins = 0;
    int nGems = 0;
    int level = 1;  // 1-based
    int playCount = 0;
    std::string firstTime;      // invariant form, "MM/dd/yyyy HH:mm:ss"
    std::string firstOpenTime;  // read only: nothing writes it
    std::vector<std::string> skins;
    int currentSkin = 0;  // index into skins
    int levelDamage = 0;
    int levelHp = 0;
    bool isTutorialLevel2 = false;
    bool isTutorialDailyMission = false;
    bool isTutorialSelectCard = false;
    std::vector<ProfileCardInformation> cardData;
    int countKeyCollected = 0;
    int indexReward = 0;
    std::string timeFirstLogin;  // regional form
    std::string timeTodayLogin;  // regional form
    int indexDailyReward = 0;
    int maxIndexDailyReward = 0;
    std::string logoutTime;  // regional form
    int spinAbleTime = 1;
    int progressBigReward = 0;
    std::vector<TypeMission> listDailyMissionFinished;
    std::vector<CurrentMissionInfo> listDoingMission;
    std::vector<int> listIndexDailyMission{0, 1, 2, 3, 4, 5};
    std::vector<SelectedCardInfo> listCardSelected;
    int starAmount = 0;

    bool operator==(const UserData&) const = default;
};

// A stored record that is not a profile: names the key and what was expected.
class UserDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::ordered_json ToJson(const UserData& data);
// Compact JSON: no whitespace, keys in field order.
std::string SerializeUserData(const UserData& data);

// From a parsed JSON object; throws UserDataError.
UserData UserDataFromJson(const nlohmann::ordered_json& json);
// From JSON text; throws UserDataError (also for text that is not JSON).
UserData ParseUserData(std::string_view text);

// The start-card slots (0-based) and the daily-mission slots the screens show.
inline constexpr int kStartCardSlots = 3;
inline constexpr int kMissionSlots = 3;

// Checks every field the game relies on: card and mission kinds inside their enumerations, slots
// inside the screens' slots, the level 1 or more, balances, counts and progress 0 or more, the
// skin index inside the skin list, at most one card record per kind. A bad scalar gets its
// new-record value and a bad list element is dropped (the game rebuilds what it needs). Returns
// the JSON pointer of every replaced field (empty: the record was sound).
std::vector<std::string> RepairUserData(UserData& data);

}  // namespace Kestrune
