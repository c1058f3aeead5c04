// Profile: the keeper of the player's record (UserData). Every other part reads and writes progress
// only through these members; none of them touches the file.
//
// Loading happens when the profile is created (first use of any member). Changes only request a
// save; the write happens once per frame, in LateUpdate: after every Update and every tween or
// timed callback of the frame, so all the changes of a frame cost one write and the file lags the
// record by at most one frame. No change, no write.
//
// The file is "save.dat" in the data folder: the record's compact JSON, enciphered by Security with
// the build's pass phrase. Keeping progress safe:
//   - writes go through Storage::WriteText, which replaces the file atomically;
//   - a file that exists but cannot be read, deciphered or parsed is set aside as
//     "save.dat.unreadable-<yyyyMMddTHHmmss>" (with -2, -3, ... when that name is taken: a file
//     set aside is never replaced) before the fresh profile is written over the name;
//   - a record that loads but holds values the game cannot use (a card kind outside CardType, a
//     negative balance, level 0) gets the new-record value of each such field, one warning per
//     field, and the rest is kept (RepairUserData);
//   - a failed write keeps the request and is retried after 1, 2, 4 ... 30 s of real time (one
//     warning per run of failures, one info line when writing works again), so a failing disk
//     costs a key derivation now and then, not every frame; the retry writes the latest record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "framework/user_data.h"
#include "platform/clock.h"

namespace Kestrune {

// count + amount kept within least..INT32_MAX, for any amount: every counter and balance the
// profile keeps moves through this, and so do the sums the game pays into them.
int SaturatedSum(int count, int64_t amount, int least = 0);

class Profile final : public Singleton<Profile> {
public:
    using CardInformation = ProfileCardInformation;

    static constexpr std::string_view SaveFile = "/save.dat";  // appended to the data folder path
    static constexpr std::string_view kSaveName = "save.dat";  // the same, as the storage names it

    // --- scalar properties (getter fallback when the profile is gone: the new-record value) ---
    static int Level();
    static void SetLevel(int value);  // below 2 stores 1
    // Counters move by an amount in 64-bit arithmetic and saturate within 0..INT32_MAX (the level
    // within 1..INT32_MAX): the largest level won stays the largest, never wraps to a reset.
    static void AddLevel(int64_t amount);
    static void AddPlayCount(int64_t amount);
    static void AddCountKeyCollected(int64_t amount);
    static void AddStarAmount(int64_t amount);
    static void AddProgressBigReward(int64_t amount);
    static void AddLevelDamage(int64_t amount);
    static void AddLevelHp(int64_t amount);
    static void AddIndexDailyReward(int64_t amount);
    static void AddMaxIndexDailyReward(int64_t amount);
    static void AddRewardIndex(int64_t amount);
    static int PlayCount();
    static void SetPlayCount(int value);
    static int CoinAmount();
    static void SetCoinAmount(int value);  // below 0 stores 0; announces CoinAmountChanged
    static int GemAmount();
    static void SetGemAmount(int value);  // below 0 stores 0; announces GemAmountChanged
    // Adds (or, negative, takes) an amount in 64-bit arithmetic, the balance kept within
    // 0..INT32_MAX: a sum past the largest 32-bit value stays there instead of wrapping.
    static void AddCoinAmount(int64_t amount);
    static void AddGemAmount(int64_t amount);
    static int LevelDamage();
    static void SetLevelDamage(int value);
    static int LevelHp();
    static void SetLevelHp(int value);
    static bool IsTutorialLevel2();
    static void SetIsTutorialLevel2(bool value);
    static bool IsTutorialDailyMission();
    static void SetIsTutorialDailyMission(bool value);
    static bool IsTutorialSelectCard();
    static void SetIsTutorialSelectCard(bool value);
    static int CountKeyCollected();
    static void SetCountKeyCollected(int value);
    static int RewardIndex();
    static void SetRewardIndex(int value);
    static int IndexDailyReward();
    static void SetIndexDailyReward(int value);
    static int MaxIndexDailyReward();
    static void SetMaxIndexDailyReward(int value);
    static int CheckTimeSpinWheel();
    static void SetCheckTimeSpinWheel(int value);
    // Saturates within INT32_MIN..INT32_MAX: spins after a video take it below 0.
    static void AddCheckTimeSpinWheel(int64_t amount);
    static int ProgressBigReward();
    static void SetProgressBigReward(int value);
    static int StarAmount();
    static void SetStarAmount(int value);
    // The stored list itself (changes through it are written with the next requested save).
    static std::vector<int>& ListIndexDailyMission();
    static void SetListIndexDailyMission(std::vector<int> value);

    // --- skins ---
    static const std::vector<std::string>& Skins();
    static int CurrentSkinIndex();
    static void SetCurrentSkinIndex(int value);  // ignored outside 0..count-1
    std::string CurrentSkin() const;             // "" when the index is not valid
    void SetCurrentSkin(std::string_view name);  // ignored for a name not in the list
    static void UnlockSkin(std::string_view skin);

    // --- timestamps and the daily calendar ---
    static Platform::DateTime FirstOpenTime();  // now when empty or unreadable
    static bool CheckFirstOpenTime();
    static Platform::DateTime CreateFirstOpenGameTime();  // now when empty or unreadable
    static void CreateTimeFirstLogin();
    static Platform::DateTime TakeTimeFirstLogin();  // now when empty or unreadable
    // The stored day; on first use (or unreadable text) stores today's midnight and returns now.
    static Platform::DateTime TakeTimeLoginToday();
    static void SaveTimeLoginToday(Platform::DateTime date);  // requests no save by itself
    static Platform::DateTime LogOutTime();                   // now when empty or unreadable
    static void SetLogOutTime(Platform::DateTime value);
    static bool CheckLogoutTime();

    // --- daily missions ---
    static void AddDailyMissionFinished(TypeMission typeMission);
    static void AddDailyMissionDoing(int idSlot, TypeMission typeMission, int progress);
    // Sets the progress of the first record of that kind; a kind not in progress changes nothing
    // (and requests no save).
    static void SaveDailyMissionDoing(TypeMission typeMission, int progress);
    static void RemoveDailyMissionDoing(TypeMission typeMission);
    static std::vector<TypeMission>& TakeListMissionFinish();
    static std::vector<CurrentMissionInfo>& TakeListMissionDoing();
    static void ClearListMission();
    // Puts back into the pool, in kind order, every mission kind that is neither in it, in
    // progress nor finished today: a new day hands out missions again.
    static void RefillDailyMissionPool();
    // Adds to the progress of every mission in progress of that kind, saturating at INT32_MAX
    // (progress only grows and never wraps).
    static void AddDailyMissionProgress(TypeMission typeMission, int64_t amount);

    // --- card collection ---
    static bool CheckAmountCardType(int amountCardType, bool& isCheck);
    static bool CheckDataCardIsUnlock(CardType type, bool& isCheck);  // false without a record
    static bool CheckDataCardUnlock(CardType type, bool& isCheck);    // level exactly 20
    static void TakeDataCharacter(CardType type, bool& unlock, int& level);
    static int TakeDataCharacter(CardType type);
    static void SaveDataCard(CardType type, bool unlock, int levelChar);
    static void CreateDataCard(CardType type, bool unlock, int levelChar);

    // --- chosen start cards ---
    static std::vector<SelectedCardInfo>& TakeListSelectedCard();
    static void SaveInformationSelectedCard(int id, CardType type);
    static void AddCardSelected(int idSlot, CardType typeCard);
    // The card of the first record with that slot; PlusN when the slot was never saved.
    static CardType TakeInformationSelectedCard(int id);

    // --- storage control ---
    static void RequestSave();
    static void Initialize();  // reloads the file, exactly as at creation

    // The record in memory (tests, tools).
    static const UserData* Data();
    bool saveRequested() const { return _modifed; }

    void Awake() override;
    void LateUpdate() override;
    // The run ends (the game quits): now is the leave time, written at once, since no frame
    // follows to write it; time spent playing is then never paid as offline time.
    void OnSingletonDestroy() override;

private:
    static Profile* Self();
    static UserData* Mutable();
    static void Change(auto&& edit);
    ProfileCardInformation* FindCard(CardType type);

    void LoadLocal();
    // Puts an unreadable file aside; false when it could not (then nothing is written this run).
    bool SetAsideUnreadable(std::string_view reason);
    bool SaveLocal();

    UserData _data;
    bool _modifed = false;
    bool writeFailing_ = false;            // the last write failed: the warning has been given
    double retryDelay_ = 0.0;              // seconds of real time before the next try; 0 while writes work
    double retryAt_ = 0.0;                 // realtimeSinceStartup of the next try while writes fail
    bool writeBlocked_ = false;            // an unreadable file could not be set aside: never overwrite it
    std::optional<std::string> fileText_;  // the file as this run last read or wrote it
};

}  // namespace Kestrune
