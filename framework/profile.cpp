// The player's record: properties, operations, loading, and the once-per-frame write.
#include "framework/profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "engine/world.h"
#include "framework/date_text.h"
#include "framework/event_manager.h"
#include "framework/security.h"
#include "platform/services.h"
#include "platform/storage.h"

namespace Kestrune {

using Platform::DateTime;

namespace {

// The fallback the generated scalar getters read from when the profile is gone. Level, coins and
// gems have literal fallbacks of their own (1, 0 and 0).
const UserData kNewRecord{};

DateTime Now() {
    return Platform::Service<Platform::Clock>::Get().Now();
}

// Full path for log messages only; reading, writing and renaming go through the storage by
// kSaveName. SaveFile begins with a slash, so the two parts simply join.
std::string SavePath() {
    return Platform::Service<Platform::Storage>::Get().dataPath() + std::string(Profile::SaveFile);
}

// A stored regional stamp, or now when it is empty or cannot be read.
DateTime RegionalOrNow(const std::string& text) {
    if (auto t = DateText::ParseRegional(text)) return *t;
    return Now();
}

}  // namespace

// ---------------------------------------------------------------- access

Profile* Profile::Self() {
    return Instance();
}

// Writing through this pointer does not set _modifed, so a caller that changes the record must
// also call RequestSave, or use Change, which does both. The result is null once the profile is
// gone.
UserData* Profile::Mutable() {
    Profile* p = Self();
    return p == nullptr ? nullptr : &p->_data;
}

const UserData* Profile::Data() {
    return Mutable();
}

// Applies `edit` to the record and requests a save; nothing when the profile is gone.
void Profile::Change(auto&& edit) {
    Profile* p = Self();
    if (p == nullptr) return;
    // The edit runs here and now, so lambdas may capture the caller's arguments by reference. The
    // flag is set afterwards whatever the edit did, even when it changed nothing; methods that
    // must not cause a write in that case go through Mutable instead.
    edit(p->_data);
    p->_modifed = true;
}

// For callers that changed the record through a reference, such as the list from
// ListIndexDailyMission. It only raises the flag; LateUpdate does the writing.
void Profile::RequestSave() {
    if (Profile* p = Self()) p->_modifed = true;
}

// ---------------------------------------------------------------- scalar properties

#define KESTRUNE_PROFILE_FIELD(Getter, Setter, Type, field) \
    Type Profile::Getter() {                                \
        const UserData* d = Data();                         \
        return d == nullptr ? kNewRecord.field : d->field;  \
    }                                                       \
    void Profile::Setter(Type value) {                      \
        Change([&](UserData& d) { d.field = value; });      \
    }

// These setters store the value as given, with no range check; the floor of 0 comes from the
// Add... methods further down. Two accessors differ in name from their field: RewardIndex keeps
// indexReward, and CheckTimeSpinWheel keeps spinAbleTime.
KESTRUNE_PROFILE_FIELD(PlayCount, SetPlayCount, int, playCount)
KESTRUNE_PROFILE_FIELD(LevelDamage, SetLevelDamage, int, levelDamage)
KESTRUNE_PROFILE_FIELD(LevelHp, SetLevelHp, int, levelHp)
KESTRUNE_PROFILE_FIELD(IsTutorialLevel2, SetIsTutorialLevel2, bool, isTutorialLevel2)
KESTRUNE_PROFILE_FIELD(IsTutorialDailyMission, SetIsTutorialDailyMission, bool, isTutorialDailyMission)
KESTRUNE_PROFILE_FIELD(IsTutorialSelectCard, SetIsTutorialSelectCard, bool, isTutorialSelectCard)
KESTRUNE_PROFILE_FIELD(CountKeyCollected, SetCountKeyCollected, int, countKeyCollected)
KESTRUNE_PROFILE_FIELD(RewardIndex, SetRewardIndex, int, indexReward)
KESTRUNE_PROFILE_FIELD(IndexDailyReward, SetIndexDailyReward, int, indexDailyReward)
KESTRUNE_PROFILE_FIELD(MaxIndexDailyReward, SetMaxIndexDailyReward, int, maxIndexDailyReward)
KESTRUNE_PROFILE_FIELD(CheckTimeSpinWheel, SetCheckTimeSpinWheel, int, spinAbleTime)
KESTRUNE_PROFILE_FIELD(ProgressBigReward, SetProgressBigReward, int, progressBigReward)
KESTRUNE_PROFILE_FIELD(StarAmount, SetStarAmount, int, starAmount)

#undef KESTRUNE_PROFILE_FIELD

int Profile::Level() {
    const UserData* d = Data();
    return d == nullptr ? 1 : d->level;
}

void Profile::SetLevel(int value) {
    Change([&](UserData& d) { d.level = value < 2 ? 1 : value; });
}

// The amount is first brought within +-2^32, so the 64-bit sum itself cannot overflow.
int SaturatedSum(int count, int64_t amount, int least) {
    // 2^32 is wider than the whole int range, so limiting the amount never changes the result:
    // even INT32_MIN + 2^32 is already past INT32_MAX.
    constexpr int64_t kReach = int64_t{1} << 32;
    const int64_t sum = int64_t{count} + std::clamp<int64_t>(amount, -kReach, kReach);
    // With least 0, 2000000000 + 500000000 gives 2500000000 and is stored as 2147483647, while 5 -
    // 9 gives -4 and is stored as 0.
    return static_cast<int>(std::clamp<int64_t>(sum, least, INT32_MAX));
}

void Profile::AddLevel(int64_t amount) {
    SetLevel(SaturatedSum(Level(), amount, 1));
}

// Each adder reads through the getter and writes through the setter, so it requests a save like
// any other change. With the profile gone, the sum is made from the fallback and the setter drops
// it.
#define KESTRUNE_PROFILE_COUNTER(Adder, Getter, Setter) \
    void Profile::Adder(int64_t amount) {               \
        Setter(SaturatedSum(Getter(), amount, 0));      \
    }

KESTRUNE_PROFILE_COUNTER(AddPlayCount, PlayCount, SetPlayCount)
KESTRUNE_PROFILE_COUNTER(AddCountKeyCollected, CountKeyCollected, SetCountKeyCollected)
KESTRUNE_PROFILE_COUNTER(AddStarAmount, StarAmount, SetStarAmount)
KESTRUNE_PROFILE_COUNTER(AddProgressBigReward, ProgressBigReward, SetProgressBigReward)
KESTRUNE_PROFILE_COUNTER(AddLevelDamage, LevelDamage, SetLevelDamage)
KESTRUNE_PROFILE_COUNTER(AddLevelHp, LevelHp, SetLevelHp)
KESTRUNE_PROFILE_COUNTER(AddIndexDailyReward, IndexDailyReward, SetIndexDailyReward)
KESTRUNE_PROFILE_COUNTER(AddMaxIndexDailyReward, MaxIndexDailyReward, SetMaxIndexDailyReward)
KESTRUNE_PROFILE_COUNTER(AddRewardIndex, RewardIndex, SetRewardIndex)

// Spins after a video count the free spins below 0 (until the next day sets them again).
void Profile::AddCheckTimeSpinWheel(int64_t amount) {
    // The floor is INT32_MIN rather than the 0 of the other counters: 0 with an amount of -1
    // stores -1, where the macro above would store 0.
    SetCheckTimeSpinWheel(SaturatedSum(CheckTimeSpinWheel(), amount, INT32_MIN));
}

#undef KESTRUNE_PROFILE_COUNTER

int Profile::CoinAmount() {
    const UserData* d = Data();
    return d == nullptr ? 0 : d->nCoins;
}

// The balance is stored before the event goes out, so a listener that reads CoinAmount gets the
// new value. The event is sent on every call, even when the balance stays the same.
void Profile::SetCoinAmount(int value) {
    Change([&](UserData& d) { d.nCoins = std::max(value, 0); });
    EventManager::Annouce(EventType::CoinAmountChanged);
}

int Profile::GemAmount() {
    const UserData* d = Data();
    return d == nullptr ? 0 : d->nGems;
}

// Same order as for coins: store first, then announce.
void Profile::SetGemAmount(int value) {
    Change([&](UserData& d) { d.nGems = std::max(value, 0); });
    EventManager::Annouce(EventType::GemAmountChanged);
}

// Taking more than the balance stops at 0 and reports nothing: 30 coins with an amount of -50
// leaves 0. A caller that needs the full price must compare with CoinAmount first. The
// announcement comes from SetCoinAmount, once per call.
void Profile::AddCoinAmount(int64_t amount) {
    SetCoinAmount(SaturatedSum(CoinAmount(), amount, 0));
}

void Profile::AddGemAmount(int64_t amount) {
    SetGemAmount(SaturatedSum(GemAmount(), amount, 0));
}

std::vector<int>& Profile::ListIndexDailyMission() {
    static std::vector<int> gone;  // what a caller gets once the profile is gone
    UserData* d = Mutable();
    return d == nullptr ? gone : d->listIndexDailyMission;
}

// The list arrives by value and is moved into the record, replacing the old pool whole.
void Profile::SetListIndexDailyMission(std::vector<int> value) {
    Change([&](UserData& d) { d.listIndexDailyMission = std::move(value); });
}

// ---------------------------------------------------------------- skins

const std::vector<std::string>& Profile::Skins() {
    static const std::vector<std::string> gone;
    const UserData* d = Data();
    return d == nullptr ? gone : d->skins;
}

int Profile::CurrentSkinIndex() {
    const UserData* d = Data();
    return d == nullptr ? 0 : d->currentSkin;
}

void Profile::SetCurrentSkinIndex(int value) {
    const UserData* d = Data();
    // The null test must come first, since the bounds are taken from the record. With three skins,
    // 0 to 2 are accepted; an empty list refuses every index.
    if (d == nullptr || value < 0 || value >= static_cast<int>(d->skins.size())) return;
    Change([&](UserData& u) { u.currentSkin = value; });
}

std::string Profile::CurrentSkin() const {
    // The sign is tested before the cast below, because a negative index turned into size_t would
    // become a huge one.
    if (_data.currentSkin < 0 || _data.currentSkin >= static_cast<int>(_data.skins.size())) return {};
    return _data.skins[static_cast<size_t>(_data.currentSkin)];
}

// Works on this object's record directly instead of through Change, so it has to raise _modifed
// itself.
void Profile::SetCurrentSkin(std::string_view name) {
    auto it = std::find(_data.skins.begin(), _data.skins.end(), name);
    if (it == _data.skins.end()) return;
    _data.currentSkin = static_cast<int>(it - _data.skins.begin());
    _modifed = true;
}

// A new skin is added and worn at once. A skin already owned returns early: it is not added twice,
// and it is not made the current one either.
void Profile::UnlockSkin(std::string_view skin) {
    const UserData* d = Data();
    if (d == nullptr || skin.empty() || std::find(d->skins.begin(), d->skins.end(), skin) != d->skins.end())
        return;
    Change([&](UserData& u) {
        // The index is taken before the append: with two skins the size is 2, which is where the
        // third one lands. After the append it would point one past the end.
        u.currentSkin = static_cast<int>(u.skins.size());
        u.skins.emplace_back(skin);
    });
}

// ---------------------------------------------------------------- timestamps

DateTime Profile::FirstOpenTime() {
    // Reads firstTime, the stamp LoadLocal writes in the invariant format for a new record. It is
    // a different field from firstOpenTime, which the next two methods use and which is in the
    // regional format, so the parsers cannot be swapped.
    const UserData* d = Data();
    if (d != nullptr) {
        if (auto t = DateText::ParseInvariant(d->firstTime)) return *t;
    }
    return Now();
}

// Tells only whether some text is stored, not whether it parses; for text that does not parse this
// is true while CreateFirstOpenGameTime still returns now.
bool Profile::CheckFirstOpenTime() {
    const UserData* d = Data();
    return d != nullptr && !d->firstOpenTime.empty();
}

// Stores nothing in spite of its name: without a readable stamp, each call returns the current
// time anew.
DateTime Profile::CreateFirstOpenGameTime() {
    const UserData* d = Data();
    return RegionalOrNow(d == nullptr ? std::string() : d->firstOpenTime);
}

void Profile::CreateTimeFirstLogin() {
    const UserData* d = Data();
    // Once a stamp exists, further calls do nothing. The two daily reward indexes are therefore
    // reset together with the making of the stamp and not at each login.
    if (d == nullptr || !d->timeFirstLogin.empty()) return;
    Change([](UserData& u) { u.timeFirstLogin = DateText::FormatRegional(Now()); });
    SetIndexDailyReward(0);
    SetMaxIndexDailyReward(0);
}

DateTime Profile::TakeTimeFirstLogin() {
    const UserData* d = Data();
    return RegionalOrNow(d == nullptr ? std::string() : d->timeFirstLogin);
}

DateTime Profile::TakeTimeLoginToday() {
    UserData* d = Mutable();
    const DateTime now = Now();
    if (d == nullptr) return now;
    if (auto day = DateText::ParseRegional(d->timeTodayLogin)) return *day;
    // First use (or a stamp that no longer reads): today begins now. No save of its own: the
    // caller's next change writes it.
    d->timeTodayLogin = DateText::FormatRegional(now.Date());
    // The first call returns the time of day as well, while later calls return the stored
    // midnight: at 15:30 the first gives 15:30 and the next gives 0:00 of that day.
    return now;
}

void Profile::SaveTimeLoginToday(DateTime date) {
    if (UserData* d = Mutable()) d->timeTodayLogin = DateText::FormatRegional(date);
}

DateTime Profile::LogOutTime() {
    const UserData* d = Data();
    return RegionalOrNow(d == nullptr ? std::string() : d->logoutTime);
}

// OnSingletonDestroy overwrites this same field when it makes its final write, so a value set here
// lasts only until then.
void Profile::SetLogOutTime(DateTime value) {
    Change([&](UserData& d) { d.logoutTime = DateText::FormatRegional(value); });
}

// Lets a caller tell a stored leave time from the current time that LogOutTime falls back to when
// there is none.
bool Profile::CheckLogoutTime() {
    const UserData* d = Data();
    return d != nullptr && !d->logoutTime.empty();
}

// ---------------------------------------------------------------- daily missions

void Profile::AddDailyMissionFinished(TypeMission typeMission) {
    // Appends without looking for a duplicate, and leaves the mission in the in-progress list;
    // taking it out there is a separate call to RemoveDailyMissionDoing.
    Change([&](UserData& d) { d.listDailyMissionFinished.push_back(typeMission); });
}

void Profile::AddDailyMissionDoing(int idSlot, TypeMission typeMission, int progress) {
    Change([&](UserData& d) { d.listDoingMission.push_back({idSlot, typeMission, progress}); });
}

void Profile::SaveDailyMissionDoing(TypeMission typeMission, int progress) {
    // Uses Mutable and not Change, because Change would request a save even when the kind is not
    // found.
    UserData* d = Mutable();
    if (d == nullptr) return;
    auto it = std::find_if(d->listDoingMission.begin(), d->listDoingMission.end(),
                           [&](const CurrentMissionInfo& m) { return m.typeMission == typeMission; });
    if (it == d->listDoingMission.end()) return;
    it->currentProgress = progress;
    RequestSave();
}

void Profile::RemoveDailyMissionDoing(TypeMission typeMission) {
    Change([&](UserData& d) {
        auto it = std::find_if(d.listDoingMission.begin(), d.listDoingMission.end(),
                               [&](const CurrentMissionInfo& m) { return m.typeMission == typeMission; });
        // Only the first record of the kind is removed. The test is needed because erasing end()
        // is undefined behaviour.
        if (it != d.listDoingMission.end()) d.listDoingMission.erase(it);
    });
}

std::vector<TypeMission>& Profile::TakeListMissionFinish() {
    static std::vector<TypeMission> gone;
    UserData* d = Mutable();
    return d == nullptr ? gone : d->listDailyMissionFinished;
}

std::vector<CurrentMissionInfo>& Profile::TakeListMissionDoing() {
    static std::vector<CurrentMissionInfo> gone;
    UserData* d = Mutable();
    return d == nullptr ? gone : d->listDoingMission;
}

// The pool itself is left alone. For a new day this must run before RefillDailyMissionPool, which
// counts missions in progress or finished as placed and would leave them out.
void Profile::ClearListMission() {
    Change([](UserData& d) {
        d.listDoingMission.clear();
        d.listDailyMissionFinished.clear();
    });
}

void Profile::RefillDailyMissionPool() {
    Change([](UserData& d) {
        // The cast relies on the mission kinds being numbered from 0 without gaps. The pool holds
        // plain ints and the other two lists hold TypeMission values, hence both forms of the same
        // kind. With kinds 0 to 3, a pool of {2}, 0 in progress and 1 finished, only 3 is
        // appended, giving {2, 3}; a second call adds nothing.
        for (int kind = 0; kind < kTypeMissionCount; ++kind) {
            const auto type = static_cast<TypeMission>(kind);
            const bool placed =
                std::find(d.listIndexDailyMission.begin(), d.listIndexDailyMission.end(), kind) !=
                    d.listIndexDailyMission.end() ||
                std::find(d.listDailyMissionFinished.begin(), d.listDailyMissionFinished.end(), type) !=
                    d.listDailyMissionFinished.end() ||
                std::any_of(d.listDoingMission.begin(), d.listDoingMission.end(),
                            [&](const CurrentMissionInfo& m) { return m.typeMission == type; });
            if (!placed) d.listIndexDailyMission.push_back(kind);
        }
    });
}

void Profile::AddDailyMissionProgress(TypeMission typeMission, int64_t amount) {
    // Returning before Change keeps a zero amount from costing a write.
    if (amount == 0) return;
    Change([&](UserData& d) {
        for (CurrentMissionInfo& m : d.listDoingMission) {
            // Every record of the kind moves, unlike SaveDailyMissionDoing, which sets the first
            // one only.
            if (m.typeMission == typeMission) m.currentProgress = SaturatedSum(m.currentProgress, amount, 0);
        }
    });
}

// ---------------------------------------------------------------- card collection

ProfileCardInformation* Profile::FindCard(CardType type) {
    // The result points into the cardData vector, so it must be used at once: adding a card may
    // move the elements and leave it dangling.
    auto it = std::find_if(_data.cardData.begin(), _data.cardData.end(),
                           [&](const ProfileCardInformation& c) { return c.cardType == type; });
    return it == _data.cardData.end() ? nullptr : &*it;
}

bool Profile::CheckAmountCardType(int amountCardType, bool& isCheck) {
    const UserData* d = Data();
    // The size is compared as a signed 64-bit number, so a negative amount is met by any
    // collection instead of turning into a huge unsigned value.
    isCheck = d != nullptr && static_cast<int64_t>(d->cardData.size()) >= amountCardType;
    return isCheck;
}

bool Profile::CheckDataCardIsUnlock(CardType type, bool& isCheck) {
    Profile* p = Self();
    const ProfileCardInformation* card = p == nullptr ? nullptr : p->FindCard(type);
    isCheck = card != nullptr && card->isUnlock;
    return isCheck;
}

// Looks at the level alone and ignores isUnlock, which is what CheckDataCardIsUnlock reads. Level
// 19 and level 21 both give false.
bool Profile::CheckDataCardUnlock(CardType type, bool& isCheck) {
    Profile* p = Self();
    const ProfileCardInformation* card = p == nullptr ? nullptr : p->FindCard(type);
    isCheck = card != nullptr && card->currentLevel == 20;
    return isCheck;
}

// A card with no record reads as locked at level 1, so the caller cannot tell it from a stored
// card in that state.
void Profile::TakeDataCharacter(CardType type, bool& unlock, int& level) {
    Profile* p = Self();
    const ProfileCardInformation* card = p == nullptr ? nullptr : p->FindCard(type);
    unlock = card != nullptr && card->isUnlock;
    level = card != nullptr ? card->currentLevel : 1;
}

int Profile::TakeDataCharacter(CardType type) {
    bool unlock = false;
    int level = 1;
    TakeDataCharacter(type, unlock, level);
    return level;
}

// Updates an existing record only. For a card that was never created it does nothing and requests
// no save, so CreateDataCard has to come first.
void Profile::SaveDataCard(CardType type, bool unlock, int levelChar) {
    Profile* p = Self();
    ProfileCardInformation* card = p == nullptr ? nullptr : p->FindCard(type);
    if (card == nullptr) return;
    card->isUnlock = unlock;
    card->currentLevel = levelChar;
    card->cardType = type;
    p->_modifed = true;
}

void Profile::CreateDataCard(CardType type, bool unlock, int levelChar) {
    Profile* p = Self();
    if (p == nullptr) return;
    // The counterpart of SaveDataCard: a card that already has a record keeps its level and unlock
    // state. The values are given by position and must follow the member order of
    // ProfileCardInformation.
    if (p->FindCard(type) == nullptr) p->_data.cardData.push_back({0, levelChar, type, unlock});
    p->_modifed = true;
}

// ---------------------------------------------------------------- chosen start cards

std::vector<SelectedCardInfo>& Profile::TakeListSelectedCard() {
    static std::vector<SelectedCardInfo> gone;
    UserData* d = Mutable();
    return d == nullptr ? gone : d->listCardSelected;
}

// Updates the slot's first record or adds one, so slots saved through here keep a single record.
// AddCardSelected alone does not check: a second record for a slot would be hidden, since
// TakeInformationSelectedCard returns the first match.
void Profile::SaveInformationSelectedCard(int id, CardType type) {
    UserData* d = Mutable();
    if (d == nullptr) return;
    auto it = std::find_if(d->listCardSelected.begin(), d->listCardSelected.end(),
                           [&](const SelectedCardInfo& s) { return s.idSlot == id; });
    if (it == d->listCardSelected.end()) {
        AddCardSelected(id, type);
        return;
    }
    it->cardType = type;
    RequestSave();
}

void Profile::AddCardSelected(int idSlot, CardType typeCard) {
    Change([&](UserData& d) { d.listCardSelected.push_back({idSlot, typeCard}); });
}

CardType Profile::TakeInformationSelectedCard(int id) {
    const UserData* d = Data();
    if (d == nullptr) return CardType::PlusN;
    for (const SelectedCardInfo& s : d->listCardSelected) {
        if (s.idSlot == id) return s.cardType;
    }
    return CardType::PlusN;
}

// ---------------------------------------------------------------- loading and saving

void Profile::Awake() {
    LoadLocal();
}

void Profile::Initialize() {
    // Replaces the whole record in memory, so changes not yet written are lost.
    if (Profile* p = Self()) p->LoadLocal();
}

void Profile::LoadLocal() {
    Platform::Storage& storage = Platform::Service<Platform::Storage>::Get();
    std::optional<UserData> loaded;
    std::string failure;  // why an existing file was not loaded
    std::optional<std::string> text = storage.ReadText(kSaveName);
    // The enciphered text is kept exactly as read, or empty when nothing was read, for
    // OnSingletonDestroy to compare with the file at the end of the run.
    fileText_ = text;
    if (text) {
        // Deciphering reports failure in its result and parsing reports it by exception; both end
        // up in `failure`, which decides below whether the file is set aside.
        DecryptResult plain = Security::Decrypt(*text);
        if (!plain) {
            failure = plain.Error();
        } else {
            try {
                loaded = ParseUserData(plain.Text());
            } catch (const UserDataError& e) {
                failure = e.what();
            }
        }
    } else if (storage.Exists(kSaveName)) {
        // A read that gives nothing may also mean there is no file yet, which is no failure.
        // Without this case an existing but unreadable file would pass for a first run and be
        // written over.
        failure = "the file cannot be read";
    }

    // Cleared on each load because Initialize can run this again, and the earlier verdict may no
    // longer hold.
    writeBlocked_ = false;
    if (!failure.empty() && !SetAsideUnreadable(failure)) writeBlocked_ = true;

    if (loaded) {
        _data = std::move(*loaded);
        for (const std::string& field : RepairUserData(_data)) {
            Platform::Log::Warning("Profile: {} holds a bad value at {}; it gets the new-record value",
                                   SavePath(), field);
            // Writing the repaired record back keeps the same warnings from returning at the next
            // load.
            _modifed = true;
        }
    } else {
        _data = UserData{};
        // Must stay in the invariant format, which is the one FirstOpenTime parses.
        _data.firstTime = DateText::FormatInvariant(Now());
        _modifed = true;
    }
    // Runs for loaded and new records alike, so each load ends with at least one skin in the list.
    if (_data.skins.empty()) {
        _data.skins.emplace_back("Boy");
        _data.currentSkin = 0;
        _modifed = true;
    }
    if (_data.level <= 0) {
        _data.level = 1;
        _modifed = true;
    }
}

bool Profile::SetAsideUnreadable(std::string_view reason) {
    Platform::Storage& storage = Platform::Service<Platform::Storage>::Get();
    const DateTime now = Now();
    const std::string aside =
        storage.FreeName(fmt::format("{}.unreadable-{:04}{:02}{:02}T{:02}{:02}{:02}", kSaveName, now.Year(),
                                     now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second()));
    // Renaming keeps the old bytes untouched and frees the name save.dat for the new profile's
    // first write.
    if (storage.Rename(kSaveName, aside)) {
        Platform::Log::Warning("Profile: {} could not be loaded ({}); kept as {} and a new profile started",
                               SavePath(), reason, aside);
        return true;
    }
    Platform::Log::Error(
        "Profile: {} could not be loaded ({}) nor set aside as {}; a new profile is played "
        "but not saved, so the old file stays: free the data folder and restart",
        SavePath(), reason, aside);
    return false;
}

bool Profile::SaveLocal() {
    std::string cipherText;
    try {
        // Enciphering goes into a local string first, so an exception here leaves both the file
        // and fileText_ as they were. LateUpdate treats it like a failed write and tries again
        // later.
        cipherText = Security::Encrypt(SerializeUserData(_data));
    } catch (const std::exception& e) {
        Platform::Log::Error("Profile: the record could not be enciphered ({}); it stays in memory",
                             e.what());
        return false;
    }
    if (!Platform::Service<Platform::Storage>::Get().WriteText(kSaveName, cipherText)) return false;
    // Updated only after the write succeeded. Set earlier, a failed write would leave it different
    // from the file, and OnSingletonDestroy would take the file for one changed by someone else.
    fileText_ = std::move(cipherText);
    return true;
}

void Profile::OnSingletonDestroy() {
    // TryGet and the null tests are used because at the end of the run the services may already be
    // gone.
    const Platform::Clock* clock = Platform::Service<Platform::Clock>::TryGet();
    const Platform::Storage* storage = Platform::Service<Platform::Storage>::TryGet();
    if (clock == nullptr || storage == nullptr || writeBlocked_) return;
    // A file that changed since this run read or wrote it (a restored backup, a tool's write) is
    // not this run's to overwrite.
    if (storage->ReadText(kSaveName) != fileText_) return;
    // Set directly, since no LateUpdate follows to act on a save request. The write below happens
    // even when _modifed is false and takes any pending changes along; if it fails there is no
    // retry.
    _data.logoutTime = DateText::FormatRegional(clock->Now());
    SaveLocal();
}

void Profile::LateUpdate() {
    if (!_modifed || writeBlocked_) return;
    const double now = gameObject().world().time().realtimeSinceStartup;
    // The delay applies only after a failure; the first write of a change is tried in the same
    // frame.
    if (writeFailing_ && now < retryAt_) return;
    if (SaveLocal()) {
        _modifed = false;
        if (writeFailing_) Platform::Log::Info("Profile: {} written again", SavePath());
        writeFailing_ = false;
        // Back to 0 so that the next run of failures starts again from 1 s.
        retryDelay_ = 0.0;
        return;
    }
    // Keep the request and try again later, waiting twice as long each time up to 30 s.
    constexpr double kFirstRetry = 1.0, kLongestRetry = 30.0;  // seconds of real time
    // From 0 the delay goes 1, 2, 4, 8, 16 and then 30, because 32 is cut to the limit, and it
    // stays at 30 until a write succeeds.
    retryDelay_ = retryDelay_ <= 0.0 ? kFirstRetry : std::min(retryDelay_ * 2.0, kLongestRetry);
    retryAt_ = now + retryDelay_;
    if (!writeFailing_) {
        Platform::Log::Warning(
            "Profile: writing {} failed; progress is kept in memory and the write is retried after "
            "1, 2, 4 ... 30 s",
            SavePath());
    }
    // Set after the test above, so that the first failure of a run still gives its warning and the
    // later ones stay silent.
    writeFailing_ = true;
}

}  // namespace Kestrune
