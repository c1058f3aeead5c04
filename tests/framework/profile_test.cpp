// The profile store as the rest of the game sees it: the values it keeps, the file it writes (and
// when), and what happens to files it cannot read or write.
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/date_text.h"
#include "framework/event_manager.h"
#include "framework/profile.h"
#include "framework/security.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/storage.h"

namespace Kestrune {
namespace {

using Platform::DateTime;
using Platform::LogCapture;
using Platform::LogLevel;

// Exercises the player's profile through its static accessors, over an in-memory storage and a
// clock the tests set by hand. Setters change the live record and ask for a save, and the frame
// then writes the record as one encrypted JSON file under this name. A test plants a file before
// StartRun, since the profile loads at its first use in a run, and reads the file back after a
// frame. Further on, wrappers around the storage count writes or refuse renames to show how saving
// behaves on a bad disk.
constexpr const char* kSave = "save.dat";

// Member order matters here. Members are destroyed in reverse, so the runner and world go while
// the storage, the clock and their service registrations still exist. The end of a run saves the
// leave time and needs both of them.
class ProfileTest : public ::testing::Test {
protected:
    // Runs a world (one run of the game) over the same storage.
    void StartRun() {
        // The runner was built on the old world, so it goes first. The old world is then destroyed
        // before the next is created, so what it stores on quitting is in the storage when the new
        // run loads. Assigning over the old pointer would build the second world while the first
        // still lived.
        runner.reset();
        world.reset();
        world = std::make_unique<Engine::World>();
        runner = std::make_unique<Engine::HeadlessRunner>(*world);
    }
    void Frame(int n = 1) {
        // A test that needs no separate start can call Frame directly and gets a run on demand.
        if (!world) StartRun();
        runner->Step(n);
    }
    // Puts a file on the "device" before the game starts.
    void Store(const UserData& data) { storage.files()[kSave] = Security::Encrypt(SerializeUserData(data)); }
    // A missing file makes at() throw and so ends the test. A file that does not decrypt is only
    // recorded as a failure, because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    std::string StoredJson() const {
        DecryptResult plain = Security::Decrypt(storage.files().at(kSave));
        EXPECT_TRUE(plain.Ok()) << plain.Error();
        return plain.Ok() ? plain.Text() : std::string();
    }
    UserData Stored() const { return ParseUserData(StoredJson()); }
    // The record a new player gets at the fixture's start time, with the month first in the date.
    // The text is fixed, so it matches a newly made profile only while the clock has not been
    // advanced.
    UserData Fresh() const {
        UserData d;
        d.firstTime = "07/04/2026 18:05:09";
        d.skins = {"Boy"};
        return d;
    }

    Platform::MemoryStorage storage;
    // Several expected texts repeat this moment, such as firstTime in Fresh() and the
    // 20260704T180509 suffix of files set aside. Changing it means changing them too.
    Platform::ManualClock clock{DateTime::FromCivil(2026, 7, 4, 18, 5, 9)};
    Platform::ScopedService<Platform::Storage> s{storage};
    Platform::ScopedService<Platform::Clock> c{clock};
    // Collects across StartRun calls within one test, so counts are totals over its runs unless
    // the test calls Clear().
    LogCapture log;
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Engine::HeadlessRunner> runner;
};

TEST_F(ProfileTest, ANewPlayerGetsTheNewRecordWrittenAtTheEndOfTheFirstFrame) {
    StartRun();
    EXPECT_EQ(Profile::Level(), 1);
    EXPECT_EQ(Profile::Skins(), (std::vector<std::string>{"Boy"}));
    EXPECT_EQ(Profile::Instance()->CurrentSkin(), "Boy");
    EXPECT_EQ(storage.writes(), 0) << "creating the profile does not write";
    Frame();
    EXPECT_EQ(storage.writes(), 1);
    EXPECT_EQ(Stored(), Fresh());
    EXPECT_EQ(Profile::FirstOpenTime(), clock.Now());
    // Comparing the whole text pins the key names, their order and the defaults of a new record:
    // one spin, and mission kinds 0 to 5 waiting in the pool. A renamed, moved or added field
    // fails here.
    EXPECT_EQ(
        StoredJson(),
        R"({"nCoins":0,"nGems":0,"level":1,"playCount":0,"firstTime":"07/04/2026 18:05:09","firstOpenTime":"",)"
        R"("skins":["Boy"],"currentSkin":0,"levelDamage":0,"levelHp":0,"isTutorialLevel2":false,)"
        R"("isTutorialDailyMission":false,"isTutorialSelectCard":false,"cardData":[],"countKeyCollected":0,)"
        R"("indexReward":0,"timeFirstLogin":"","timeTodayLogin":"","indexDailyReward":0,"maxIndexDailyReward":0,)"
        R"("logoutTime":"","spinAbleTime":1,"progressBigReward":0,"listDailyMissionFinished":[],)"
        R"("listDoingMission":[],"listIndexDailyMission":[0,1,2,3,4,5],"listCardSelected":[],"starAmount":0})");
    EXPECT_EQ(log.lines().size(), 0u) << "a missing file is a new player, not a problem";
}

TEST_F(ProfileTest, TheLevelNeverGoesBelowOne) {
    struct Case {
        int set, stored;
    };
    StartRun();
    // INT32_MIN is included because it has no positive counterpart in an int, so a floor that
    // relied on negating the value would break on it.
    for (Case k : {Case{0, 1}, Case{1, 1}, Case{-7, 1}, Case{INT32_MIN, 1}, Case{2, 2}, Case{37, 37}}) {
        Profile::SetLevel(k.set);
        EXPECT_EQ(Profile::Level(), k.stored) << "set " << k.set;
    }
    // A level read from a file does not pass through SetLevel, so loading has to apply the same
    // floor itself.
    for (int onFile : {0, -3}) {
        UserData d = Fresh();
        d.level = onFile;
        Store(d);
        StartRun();
        EXPECT_EQ(Profile::Level(), 1) << "stored " << onFile;
        EXPECT_TRUE(Profile::Instance()->saveRequested()) << "the repaired level is written back";
    }
}

TEST_F(ProfileTest, CountersSaturateInsteadOfWrapping) {
    StartRun();
    Profile::SetLevel(INT32_MAX);
    Profile::AddLevel(1);
    EXPECT_EQ(Profile::Level(), INT32_MAX) << "the last level won stays the last, never a reset to 1";
    Profile::SetLevel(3);
    // 3 - 10 gives -7, which is raised to 1, the lowest level.
    Profile::AddLevel(-10);
    EXPECT_EQ(Profile::Level(), 1);
    // The amount is 64 bits wide, and 1 + INT64_MAX overflows even that type. The adder therefore
    // has to limit the amount before it adds, not just the sum afterwards.
    Profile::AddLevel(INT64_MAX);
    EXPECT_EQ(Profile::Level(), INT32_MAX);
    Profile::SetCountKeyCollected(INT32_MAX - 1);
    Profile::AddCountKeyCollected(5);
    EXPECT_EQ(Profile::CountKeyCollected(), INT32_MAX);
    Profile::SetStarAmount(2);
    Profile::AddStarAmount(-3);
    EXPECT_EQ(Profile::StarAmount(), 0);
    Profile::SetPlayCount(INT32_MAX);
    Profile::AddPlayCount(1);
    EXPECT_EQ(Profile::PlayCount(), INT32_MAX);
}

// Each adder at both of its bounds, pushed past them by the largest amounts there are.
TEST_F(ProfileTest, EveryAdderHoldsAtItsBounds) {
    StartRun();
    struct Case {
        const char* name;
        void (*add)(int64_t);
        int (*get)();
        void (*set)(int);
        // The lowest value the counter may hold. It is 0 in each row but the free spins, which may
        // go below zero and so reach down to INT32_MIN.
        int least;
    };
    const Case cases[] = {
        {"level damage", Profile::AddLevelDamage, Profile::LevelDamage, Profile::SetLevelDamage, 0},
        {"level hp", Profile::AddLevelHp, Profile::LevelHp, Profile::SetLevelHp, 0},
        {"daily index", Profile::AddIndexDailyReward, Profile::IndexDailyReward, Profile::SetIndexDailyReward,
         0},
        {"daily max", Profile::AddMaxIndexDailyReward, Profile::MaxIndexDailyReward,
         Profile::SetMaxIndexDailyReward, 0},
        {"chest reward", Profile::AddRewardIndex, Profile::RewardIndex, Profile::SetRewardIndex, 0},
        {"big reward", Profile::AddProgressBigReward, Profile::ProgressBigReward,
         Profile::SetProgressBigReward, 0},
        {"free spins", Profile::AddCheckTimeSpinWheel, Profile::CheckTimeSpinWheel,
         Profile::SetCheckTimeSpinWheel, INT32_MIN},
        {"coins", Profile::AddCoinAmount, Profile::CoinAmount, Profile::SetCoinAmount, 0},
        {"gems", Profile::AddGemAmount, Profile::GemAmount, Profile::SetGemAmount, 0},
    };
    for (const Case& c : cases) {
        c.set(INT32_MAX);
        c.add(1);
        EXPECT_EQ(c.get(), INT32_MAX) << c.name;
        // INT32_MAX + INT64_MAX does not fit in 64 bits, so widening the counter and limiting the
        // sum afterwards would not pass.
        c.add(INT64_MAX);
        EXPECT_EQ(c.get(), INT32_MAX) << c.name;
        c.set(c.least);
        c.add(-1);
        EXPECT_EQ(c.get(), c.least) << c.name;
        // For the free spins this is INT32_MIN + INT64_MIN, which overflows 64 bits downwards. For
        // the rows starting at 0 the sum still fits and only has to be raised to 0.
        c.add(INT64_MIN);
        EXPECT_EQ(c.get(), c.least) << c.name;
        // Shows that the counter is not stuck at its bound: a row with least 0 ends at 3, and the
        // free spins end at INT32_MIN + 3.
        c.add(3);
        EXPECT_EQ(c.get(), c.least + 3) << c.name << ": in range, an exact sum";
    }
}

TEST_F(ProfileTest, BalancesSaturateAndAreNeverStoredNegative) {
    StartRun();
    Profile::SetCoinAmount(INT32_MAX - 10);
    // The exact sum would be 490 past INT32_MAX.
    Profile::AddCoinAmount(500);
    EXPECT_EQ(Profile::CoinAmount(), INT32_MAX) << "a prize past the largest balance stays there";
    Profile::AddCoinAmount(INT64_MIN);
    EXPECT_EQ(Profile::CoinAmount(), 0);
    Profile::SetGemAmount(5);
    Profile::AddGemAmount(-9);
    EXPECT_EQ(Profile::GemAmount(), 0);
    // The setters hold the floor as well as the adders, so neither way in can leave a negative
    // balance.
    Profile::SetGemAmount(-3);
    Profile::SetCoinAmount(-3);
    EXPECT_EQ(Profile::GemAmount(), 0);
    EXPECT_EQ(Profile::CoinAmount(), 0);
}

TEST_F(ProfileTest, TheEndOfARunStoresTheLeaveTimeAndSpinsBelowZeroStay) {
    UserData d = Fresh();
    d.spinAbleTime = -2;  // two spins after videos on a day with none left
    Store(d);
    StartRun();
    Frame();
    EXPECT_EQ(Profile::CheckTimeSpinWheel(), -2);
    // Moves the time from 18:05:09 to 18:06:39, so a leave time taken when the run started or when
    // the last frame ran would not match.
    clock.Advance(90);
    runner.reset();
    world.reset();  // the game quits
    // No frame runs after the clock moves, so the leave time can only have been written by the
    // ending of the run itself.
    EXPECT_EQ(Stored().logoutTime, DateText::FormatRegional(clock.Now()));
    EXPECT_EQ(Stored().spinAbleTime, -2);
}

// A record that decodes but holds values the game cannot use: each bad field gets its
// new-record value (a bad list element is dropped) with one warning naming it; the rest is kept.
TEST_F(ProfileTest, BadStoredValuesAreReplacedOneWarningEachAndTheRestKept) {
    UserData good = Fresh();
    good.level = 7;
    good.nCoins = 50;
    good.cardData = {{0, 3, CardType::Sword, true}};
    good.listCardSelected = {{0, CardType::Evolve}};
    // Starts as a copy of the good record and appends the bad elements, so the good ones keep
    // index 0 and the bad ones start at index 1 in the paths checked below.
    UserData bad = good;
    bad.nGems = -4;
    bad.starAmount = -1;
    // The record has one skin, so 0 is the only index that fits. The repair falls back to it.
    bad.currentSkin = 5;
    bad.cardData.push_back({0, 1, static_cast<CardType>(kCardTypeCount), false});
    bad.cardData.push_back({0, 2, CardType::Sword, false});  // a second record of one kind
    // Both the slot and the card type are wrong here, yet the element gets a single warning, which
    // names cardType. This keeps the total at eleven.
    bad.listCardSelected.push_back({-1, static_cast<CardType>(12345)});
    bad.listCardSelected.push_back({3, CardType::PlusN});
    bad.listDailyMissionFinished = {TypeMission::KillSpiders, static_cast<TypeMission>(-1)};
    // Either fault costs the whole element: an unknown kind in the first, a negative progress in
    // the second. Nothing is left in the list.
    bad.listDoingMission = {{0, static_cast<TypeMission>(99), 1}, {1, TypeMission::WinBattles, -5}};
    bad.listIndexDailyMission = {0, 6, 2};
    Store(bad);
    StartRun();

    UserData expected = good;
    expected.listDailyMissionFinished = {TypeMission::KillSpiders};
    // Kind 6 is dropped because kinds run from 0 to 5. Kind 0, which is WinBattles, may stay in
    // the pool because its mission in progress was itself dropped for its negative count.
    expected.listIndexDailyMission = {0, 2};
    EXPECT_EQ(*Profile::Data(), expected);
    // The paths use positions in the stored file, not in the repaired list: the second bad card is
    // still /cardData/2 after /cardData/1 is dropped. The semicolon after some paths ends the
    // match there, so a deeper path or a longer index does not count.
    for (const char* field :
         {"/nGems", "/starAmount", "/currentSkin", "/cardData/1/cardType", "/cardData/2/cardType",
          "/listCardSelected/1/cardType", "/listCardSelected/2/idSlot", "/listDailyMissionFinished/1;",
          "/listDoingMission/0/typeMission", "/listDoingMission/1/currentProgress",
          "/listIndexDailyMission/1;"}) {
        EXPECT_EQ(log.Count(LogLevel::Warning, field), 1) << field;
    }
    // Eleven is the number of paths listed above, so the total shows that no other field was
    // touched.
    EXPECT_EQ(log.Count(LogLevel::Warning, "bad value"), 11);
    Frame();
    EXPECT_EQ(Stored(), expected) << "the repaired record is written back";
    StartRun();
    // The count is still eleven because the capture spans both runs, so the second load added no
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, "bad value"), 11) << "a sound record loads quietly";
}

TEST_F(ProfileTest, StoredMissionListsKeepEachKindInOnePlaceAndThePoolToSixKinds) {
    const std::vector<CurrentMissionInfo> winInSlot0 = {{0, TypeMission::WinBattles, 2}};
    // In the first case seven entries are more than the six kinds there are, so the pool is
    // rebuilt with one warning for the whole list. Kind 0 is in progress and kind 4 is finished,
    // which leaves 1, 2, 3 and 5. In the other cases only the offending element goes: the second 3
    // at index 1, then 9 as unknown and 0 as already in progress, and last the later of two
    // missions sharing slot 1.
    const struct {
        const char* what;
        std::vector<int> pool;
        std::vector<CurrentMissionInfo> doing;
        std::vector<int> poolAfter;
        std::vector<CurrentMissionInfo> doingAfter;
        std::vector<const char*> warnings;
    } cases[] = {
        {"seven kinds: rebuilt from the kinds not handed out",
         {0, 1, 2, 3, 4, 5, 1},
         winInSlot0,
         {1, 2, 3, 5},
         winInSlot0,
         {"/listIndexDailyMission;"}},
        {"a kind twice", {3, 3, 1}, {}, {3, 1}, {}, {"/listIndexDailyMission/1;"}},
        {"a kind outside 0-5 and one in progress",
         {0, 9, 2},
         winInSlot0,
         {2},
         winInSlot0,
         {"/listIndexDailyMission/1;", "/listIndexDailyMission/0;"}},
        {"two missions in one slot",
         {},
         {{1, TypeMission::UsePlusCard, 0}, {1, TypeMission::LoseBattles, 0}},
         {},
         {{1, TypeMission::UsePlusCard, 0}},
         {"/listDoingMission/1/idSlot;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture belongs to the fixture and would otherwise carry the earlier cases' warnings
        // into the total checked below.
        log.Clear();
        UserData bad = Fresh();
        bad.listIndexDailyMission = c.pool;
        bad.listDoingMission = c.doing;
        // KillSpiders is kind 4. Having it finished is what keeps 4 out of the rebuilt pool in the
        // first case.
        bad.listDailyMissionFinished = {TypeMission::KillSpiders};
        Store(bad);
        StartRun();
        EXPECT_EQ(Profile::ListIndexDailyMission(), c.poolAfter);
        EXPECT_EQ(Profile::TakeListMissionDoing(), c.doingAfter);
        for (const char* field : c.warnings)
            EXPECT_EQ(log.Count(LogLevel::Warning, field), 1) << field;
        // The total has to equal the listed warnings, so a repair that the case does not name
        // fails here.
        EXPECT_EQ(log.Count(LogLevel::Warning, "bad value"), static_cast<int>(c.warnings.size()));
        Frame();
    }
}

TEST_F(ProfileTest, MissionProgressSaturatesAndANewDaysPoolTakesBackTheKindsNotPlaced) {
    StartRun();
    Profile::AddDailyMissionDoing(0, TypeMission::KillSpiders, INT32_MAX - 1);
    Profile::AddDailyMissionProgress(TypeMission::KillSpiders, 5);
    EXPECT_EQ(Profile::TakeListMissionDoing()[0].currentProgress, INT32_MAX)
        << "never wraps to a negative count";
    // The subtraction starts from the saturated value, since the 4 lost above the limit are not
    // remembered.
    Profile::AddDailyMissionProgress(TypeMission::KillSpiders, -10);
    EXPECT_EQ(Profile::TakeListMissionDoing()[0].currentProgress, INT32_MAX - 10);

    Profile::AddDailyMissionFinished(TypeMission::WinBattles);
    Profile::SetListIndexDailyMission({5, 3});
    // Kinds already in the pool keep their places, and the absent ones follow in rising order
    // unless they are in progress or finished. With 5 and 3 present, 4 (KillSpiders) in progress
    // and 0 (WinBattles) finished, only 1 and 2 are added. After ClearListMission both lists are
    // empty, so the next refill appends 0 and 4.
    Profile::RefillDailyMissionPool();
    EXPECT_EQ(Profile::ListIndexDailyMission(), (std::vector<int>{5, 3, 1, 2}));
    Profile::ClearListMission();
    Profile::RefillDailyMissionPool();
    EXPECT_EQ(Profile::ListIndexDailyMission(), (std::vector<int>{5, 3, 1, 2, 0, 4}));
}

TEST_F(ProfileTest, AllChangesOfAFrameCostOneWriteAndAQuietFrameNone) {
    Store(Fresh());
    StartRun();
    Frame(3);
    EXPECT_EQ(storage.writes(), 0) << "a loaded profile with nothing to repair is not rewritten";

    // Three changes of different kinds each ask for a save, and the single write that follows has
    // to hold the final state of them all.
    Profile::SetCoinAmount(120);
    Profile::SetGemAmount(7);
    Profile::CreateDataCard(CardType::Dino, true, 3);
    Frame();
    EXPECT_EQ(storage.writes(), 1);
    EXPECT_EQ(Stored().nCoins, 120);
    EXPECT_EQ(Stored().nGems, 7);
    // The write clears the request, so further frames without a change leave the file alone.
    Frame(5);
    EXPECT_EQ(storage.writes(), 1);

    Profile::TakeTimeLoginToday();  // stores today but asks for no write by itself
    // This is the day TakeTimeLoginToday has just stored, so saving it again changes nothing and
    // leads to no write.
    Profile::SaveTimeLoginToday(clock.Now().Date());
    Frame();
    EXPECT_EQ(storage.writes(), 1);
}

TEST_F(ProfileTest, CoinAndGemChangesAreAnnouncedOnTheBus) {
    StartRun();
    // The handlers capture nothing, so the list they fill has to be static. It is cleared because
    // it outlives the test body and would keep entries if the test ran again in one process.
    static std::vector<std::string> heard;
    heard.clear();
    EventManager::Subscribe(EventType::CoinAmountChanged,
                            EventAction::Of([](const std::any&) { heard.push_back("coins"); }));
    EventManager::Subscribe(EventType::GemAmountChanged,
                            EventAction::Of([](const std::any&) { heard.push_back("gems"); }));
    Profile::SetCoinAmount(-5);  // stored as 0: a balance is never negative
    Profile::SetGemAmount(3);
    Profile::SetCountKeyCollected(2);  // no event
    Frame(3);
    // The coin balance was 0 and stays 0, yet its event arrives: the announcement follows the
    // call, not a difference in the value. Running three frames shows that each event is delivered
    // once.
    EXPECT_EQ(heard, (std::vector<std::string>{"coins", "gems"}));
    EXPECT_EQ(Profile::CoinAmount(), 0);
}

TEST_F(ProfileTest, CardRecordsOnePerTypeAndTheirQuestions) {
    StartRun();
    Frame();
    // The HUD's seeding, twice: one record per type, never a duplicate.
    for (int round = 0; round < 2; ++round) {
        bool enough = true;
        // Answers whether there are at least that many records, both as its result and through the
        // second argument. In the first round there are none, so the loop creates them. In the
        // second the check passes and the loop is skipped.
        if (!Profile::CheckAmountCardType(kCardTypeCount, enough)) {
            for (int i = 0; i < kCardTypeCount; ++i)
                Profile::CreateDataCard(static_cast<CardType>(i), false, 1);
        }
    }
    ASSERT_EQ(Profile::Data()->cardData.size(), static_cast<size_t>(kCardTypeCount));
    bool enough = false;
    EXPECT_TRUE(Profile::CheckAmountCardType(kCardTypeCount, enough));
    EXPECT_TRUE(enough);
    Frame();

    const int writes = storage.writes();
    Profile::CreateDataCard(CardType::Bee, true, 9);  // existing record: unchanged, but a save is asked
    // Indexing by the type's number works because the loop above created the records in that
    // order. The record keeps level 1 and stays locked although the call asked for unlocked at
    // level 9.
    EXPECT_EQ(Profile::Data()->cardData[static_cast<size_t>(CardType::Bee)],
              (ProfileCardInformation{0, 1, CardType::Bee, false}));
    EXPECT_TRUE(Profile::Instance()->saveRequested());
    Frame();
    EXPECT_EQ(storage.writes(), writes + 1);

    const std::vector<ProfileCardInformation> before = Profile::Data()->cardData;
    // No record exists for type 99, and saving does not create one, so there is nothing to change
    // or to write.
    Profile::SaveDataCard(static_cast<CardType>(99), true, 5);
    EXPECT_FALSE(Profile::Instance()->saveRequested());
    EXPECT_EQ(Profile::Data()->cardData, before);

    struct Level {
        int level;
        bool maxed;
    };
    // The answer is true for level 20 exactly; 19 and 21 both give false.
    for (Level k : {Level{19, false}, Level{20, true}, Level{21, false}}) {
        Profile::SaveDataCard(CardType::Golem, true, k.level);
        // Starts as the opposite of what is expected, so an argument the call left untouched would
        // fail the check.
        bool maxed = !k.maxed;
        EXPECT_EQ(Profile::CheckDataCardUnlock(CardType::Golem, maxed), k.maxed) << "level " << k.level;
        EXPECT_EQ(maxed, k.maxed);
    }
    bool unlock = true;
    int level = 0;
    // With no record for the type, both outputs are still overwritten, with locked and level 1.
    // They start as true and 0 so that this can be seen.
    Profile::TakeDataCharacter(static_cast<CardType>(99), unlock, level);
    EXPECT_FALSE(unlock);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(Profile::TakeDataCharacter(CardType::Golem), 21);
    bool owned = false;
    EXPECT_TRUE(Profile::CheckDataCardIsUnlock(CardType::Golem, owned));
    EXPECT_FALSE(Profile::CheckDataCardIsUnlock(static_cast<CardType>(99), owned)) << "no record: not owned";
}

TEST_F(ProfileTest, SkinsUnlockBecomeCurrentAndBadIndexesOrNamesAreIgnored) {
    StartRun();
    Profile& profile = *Profile::Instance();
    Profile::UnlockSkin("Knight");
    Profile::UnlockSkin("Ninja");
    EXPECT_EQ(profile.CurrentSkin(), "Ninja");
    // Unlocking appends the skin and makes it current, so after Boy and Knight the third name sits
    // at index 2.
    EXPECT_EQ(Profile::CurrentSkinIndex(), 2);

    Profile::UnlockSkin("Boy");  // known: neither the list nor the current skin changes
    Profile::UnlockSkin("");
    EXPECT_EQ(Profile::Skins(), (std::vector<std::string>{"Boy", "Knight", "Ninja"}));
    EXPECT_EQ(Profile::CurrentSkinIndex(), 2);

    // 3 is the first index past the three skins. The current skin stays as it was instead of
    // moving to the nearest valid index.
    for (int bad : {3, -1, 100}) {
        Profile::SetCurrentSkinIndex(bad);
        EXPECT_EQ(Profile::CurrentSkinIndex(), 2) << bad;
    }
    Profile::SetCurrentSkinIndex(0);
    EXPECT_EQ(profile.CurrentSkin(), "Boy");
    profile.SetCurrentSkin("Knight");
    EXPECT_EQ(Profile::CurrentSkinIndex(), 1);
    // A name that is not among the unlocked skins is ignored, and it is not added to the list
    // either.
    profile.SetCurrentSkin("Pirate");
    EXPECT_EQ(Profile::CurrentSkinIndex(), 1);
}

TEST_F(ProfileTest, TheFirstLoginDayStartsNowAndReadsBackAsMidnight) {
    StartRun();
    Frame();
    const DateTime now = clock.Now();
    const DateTime first = Profile::TakeTimeLoginToday();
    EXPECT_EQ(first, now) << "the first call returns the current time";
    // Midnight minus 18:05:09 is -65109 seconds, and the remainder keeps that sign and value. Code
    // that counts whole days from the first returned time therefore sees a part of a day, and only
    // later calls give a midnight to count from.
    EXPECT_NE((now.Date().seconds - first.seconds) % 86400, 0) << "so today minus it is not a whole day";
    EXPECT_EQ(Profile::TakeTimeLoginToday(), now.Date()) << "later calls read the stored day";

    Profile::CreateTimeFirstLogin();
    EXPECT_EQ(Profile::TakeTimeFirstLogin(), now);
    Profile::SetIndexDailyReward(4);
    Profile::SetMaxIndexDailyReward(4);
    // Three days later the second CreateTimeFirstLogin has to leave both the stored time and the
    // daily reward index alone, so it can be called on each start.
    clock.Advance(3 * 86400);
    Profile::CreateTimeFirstLogin();  // already set: nothing happens
    EXPECT_EQ(Profile::TakeTimeFirstLogin(), now);
    EXPECT_EQ(Profile::IndexDailyReward(), 4);

    Frame();
    StartRun();
    // The clock now stands three days past the stored day, so this value can only have come from
    // the file.
    EXPECT_EQ(Profile::TakeTimeLoginToday(), now.Date()) << "the stored day survives a restart";
    EXPECT_EQ(Profile::TakeTimeFirstLogin(), now);
}

TEST_F(ProfileTest, TimestampsReadBackToTheSecondOrFallBackToNow) {
    StartRun();
    const DateTime leftAt = DateTime::FromCivil(2026, 2, 28, 23, 59, 58);
    EXPECT_FALSE(Profile::CheckLogoutTime());
    // With nothing stored the reader returns the current time, which cannot be told from a real
    // leave time. CheckLogoutTime is the way to tell them apart.
    EXPECT_EQ(Profile::LogOutTime(), clock.Now());
    Profile::SetLogOutTime(leftAt);
    Frame();
    EXPECT_EQ(DateText::ParseRegional(Stored().logoutTime), leftAt);
    StartRun();  // the run's end (quitting) stores its own leave time: now, to the second
    EXPECT_TRUE(Profile::CheckLogoutTime());
    // The February time set above was written, then replaced when the old run ended. The clock has
    // not moved since, so the new leave time equals now.
    EXPECT_EQ(Profile::LogOutTime(), clock.Now());
    EXPECT_FALSE(Profile::CheckFirstOpenTime());
    EXPECT_EQ(Profile::CreateFirstOpenGameTime(), clock.Now());

    // Among these are plain words, a date the calendar does not have (30 February) and a time
    // without its seconds. The file still loads, and only the reading of the time falls back.
    for (const char* unreadable : {"", "yesterday", "2026-02-30T10:00:00", "07/04/2026 18:05"}) {
        UserData d = Fresh();
        d.firstTime = unreadable;
        d.logoutTime = unreadable;
        Store(d);
        StartRun();
        EXPECT_EQ(Profile::FirstOpenTime(), clock.Now()) << '"' << unreadable << '"';
        EXPECT_EQ(Profile::LogOutTime(), clock.Now()) << '"' << unreadable << '"';
    }
}

TEST_F(ProfileTest, DailyMissionsAndStartCardsKeepTheirRecords) {
    StartRun();
    Profile::AddDailyMissionDoing(0, TypeMission::KillSpiders, 1);
    Profile::AddDailyMissionDoing(1, TypeMission::WinBattles, 0);
    Profile::AddDailyMissionDoing(2, TypeMission::KillSpiders, 5);  // no duplicate check
    Profile::SaveDailyMissionDoing(TypeMission::KillSpiders, 4);    // the first of that kind
    Profile::RemoveDailyMissionDoing(TypeMission::WinBattles);
    Profile::RemoveDailyMissionDoing(TypeMission::LoseBattles);  // none: nothing removed
    Profile::AddDailyMissionFinished(TypeMission::UsePlusCard);
    // Slot 0 went from 1 to 4, while the second KillSpiders mission in slot 2 kept its 5, because
    // saving stops at the first match. Removing WinBattles took out slot 1 without renumbering the
    // others.
    EXPECT_EQ(Profile::TakeListMissionDoing(),
              (std::vector<CurrentMissionInfo>{{0, TypeMission::KillSpiders, 4},
                                               {2, TypeMission::KillSpiders, 5}}));
    EXPECT_EQ(Profile::TakeListMissionFinish(), (std::vector<TypeMission>{TypeMission::UsePlusCard}));

    Profile::SaveInformationSelectedCard(0, CardType::PlusN);
    Profile::SaveInformationSelectedCard(1, CardType::Evolve);
    Profile::SaveInformationSelectedCard(0, CardType::IronArmor);  // slot 0 exists: replaced
    EXPECT_EQ(Profile::TakeListSelectedCard(),
              (std::vector<SelectedCardInfo>{{0, CardType::IronArmor}, {1, CardType::Evolve}}));
    EXPECT_EQ(Profile::TakeInformationSelectedCard(1), CardType::Evolve);

    Frame();
    // The restart makes the following checks read what was saved, not what was left in memory.
    StartRun();
    EXPECT_EQ(Profile::TakeListMissionDoing().size(), 2u);
    // Empties the missions in progress and the finished ones together, but leaves the chosen start
    // cards, as the last check shows.
    Profile::ClearListMission();
    EXPECT_TRUE(Profile::TakeListMissionDoing().empty());
    EXPECT_TRUE(Profile::TakeListMissionFinish().empty());
    EXPECT_EQ(Profile::TakeInformationSelectedCard(0), CardType::IronArmor);
}

TEST_F(ProfileTest, EveryFieldSurvivesARestartAndTwoSavesOfOneRecordDiffer) {
    // Each field gets a value that differs from the default, so one left out when writing or
    // reading shows up in the comparison. The values must also agree with one another: currentSkin
    // 1 needs two skins, and the pool may not hold a kind in progress, or loading would repair the
    // record and the check would fail. A new field of UserData belongs here too.
    UserData d = Fresh();
    d.nCoins = 1500;
    d.nGems = 12;
    d.level = 23;
    d.playCount = 40;
    d.firstOpenTime = "2026-01-02T03:04:05";
    d.skins = {"Boy", "Knight"};
    d.currentSkin = 1;
    d.levelDamage = 4;
    d.levelHp = 5;
    d.isTutorialLevel2 = d.isTutorialDailyMission = d.isTutorialSelectCard = true;
    d.cardData = {{0, 20, CardType::SpiderGwen, true}, {0, 2, CardType::PlusN, false}};
    d.countKeyCollected = 3;
    d.indexReward = 2;
    d.timeFirstLogin = "2026-07-01T09:00:00";
    d.timeTodayLogin = "2026-07-04T00:00:00";
    d.indexDailyReward = 3;
    d.maxIndexDailyReward = 3;
    d.logoutTime = "2026-07-03T22:10:00";
    d.spinAbleTime = 0;
    d.progressBigReward = 6;
    d.listDailyMissionFinished = {TypeMission::LoseBattles};
    d.listDoingMission = {{1, TypeMission::CollectCards, 17}};
    d.listIndexDailyMission = {4, 2};
    d.listCardSelected = {{2, CardType::Ufo}};
    d.starAmount = 29;
    Store(d);
    StartRun();
    ASSERT_EQ(*Profile::Data(), d);

    // Nothing has changed since the load, so only an explicit request brings about a write.
    Profile::RequestSave();
    Frame();
    const std::string first = storage.files().at(kSave);
    Profile::RequestSave();
    Frame();
    const std::string second = storage.files().at(kSave);
    EXPECT_NE(first, second) << "fresh salt and IV for every save";
    // Both texts decrypt on their own, so whatever differs between two saves travels inside the
    // file.
    EXPECT_EQ(ParseUserData(Security::Decrypt(first).Text()), d);
    EXPECT_EQ(ParseUserData(Security::Decrypt(second).Text()), d);
}

// Files the profile cannot use: the player starts fresh and the old file is kept beside the new one.
struct UnreadableCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits
    // only.
    const char* name;
    std::string text;
};

class UnreadableFile : public ProfileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsKeptAsideAndAFreshProfileIsWritten) {
    const std::string old = GetParam().text;
    // Written directly, because Store() would encrypt the text and produce a readable file.
    storage.files()[kSave] = old;
    StartRun();
    EXPECT_EQ(*Profile::Data(), Fresh());
    EXPECT_EQ(log.Count(LogLevel::Warning, "kept as save.dat.unreadable-20260704T180509"), 1);
    // The suffix is the clock's time, 2026-07-04 18:05:09. The old text must be found there
    // unchanged, so that nothing of the player's file is lost when the fresh record takes its
    // place.
    ASSERT_EQ(storage.files().count("save.dat.unreadable-20260704T180509"), 1u);
    EXPECT_EQ(storage.files().at("save.dat.unreadable-20260704T180509"), old);
    Frame();
    EXPECT_EQ(Stored(), Fresh());
}

// The cases fail at different stages: the Base64 text, the decryption, the pass phrase, the JSON
// syntax, the outer object and the kind of a value. The last one marks a border: a text where a
// number belongs makes the whole file unreadable, while a number out of range costs only that
// field.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFile,
    ::testing::Values(UnreadableCase{"NotBase64", "this is not base64!"}, UnreadableCase{"Empty", ""},
                      UnreadableCase{"TooShort", Security::ToBase64(std::vector<std::uint8_t>(40, 7))},
                      UnreadableCase{"OtherPassPhrase", Security::Encrypt(R"({"level":9})", "Zz9Zz9Zz")},
                      UnreadableCase{"NotJson", Security::Encrypt("level=9")},
                      UnreadableCase{"NotAnObject", Security::Encrypt("[1,2,3]")},
                      UnreadableCase{"WrongKind", Security::Encrypt(R"({"nCoins":"many"})")}),
    [](const ::testing::TestParamInfo<UnreadableCase>& p) { return std::string(p.param.name); });

TEST_F(ProfileTest, TwoUnreadableFilesInOneSecondAreBothKept) {
    storage.files()[kSave] = "first garbage";
    StartRun();
    Profile::RequestSave();  // loading happens when the profile is first used
    Frame();
    // The clock is not advanced, so the second file would get the same name as the first. The
    // added -2 keeps the first copy from being overwritten.
    storage.files()[kSave] = "second garbage";
    StartRun();
    Profile::RequestSave();
    EXPECT_EQ(storage.files().at("save.dat.unreadable-20260704T180509"), "first garbage");
    EXPECT_EQ(storage.files().at("save.dat.unreadable-20260704T180509-2"), "second garbage");
    // Searches for the longer name because the shorter one is its beginning and would match both
    // warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning, "kept as save.dat.unreadable-20260704T180509-2"), 1);
}

// A storage that counts every write it is asked for, failed or not.
class CountingStorage final : public Platform::Storage {
public:
    explicit CountingStorage(Platform::MemoryStorage& inner) : inner_(inner) {}
    std::string dataPath() const override { return inner_.dataPath(); }
    std::optional<std::string> ReadText(std::string_view n) const override { return inner_.ReadText(n); }
    bool WriteText(std::string_view n, std::string_view t) override {
        // Counted before the inner storage answers, so refused writes are included.
        ++attempts;
        return inner_.WriteText(n, t);
    }
    bool Exists(std::string_view n) const override { return inner_.Exists(n); }
    bool Rename(std::string_view f, std::string_view t) override { return inner_.Rename(f, t); }
    bool Remove(std::string_view n) override { return inner_.Remove(n); }
    int attempts = 0;

private:
    // Borrowed, not owned: the inner storage has to outlive this wrapper.
    Platform::MemoryStorage& inner_;
};

TEST_F(ProfileTest, AFailingDiskIsRetriedAfter1And2And4SecondsWithOneWarning) {
    CountingStorage counting(storage);
    // Installed over the fixture's storage before the run starts, so the profile's loading and
    // saving go through the counter. Store() fills the inner file map directly and is not counted.
    Platform::ScopedService<Platform::Storage> installed(counting);
    Store(Fresh());
    const std::string old = storage.files().at(kSave);
    StartRun();
    Profile::SetCoinAmount(999);
    storage.FailNextWrites(3);
    Frame();  // t = 0: the first try fails
    EXPECT_EQ(counting.attempts, 1);
    // Each retry is bracketed by a step that stops just short of it and one that passes it: 0.95
    // and 1.05 s around the try at 1 s, then 2.95 and 3.05 s around the one at 3 s. The waits of
    // 1, 2 and 4 s put the fourth try at 7 s.
    runner->RunFor(0.95);
    EXPECT_EQ(counting.attempts, 1) << "no retry every frame";
    runner->RunFor(0.1);  // t = 1.05: the second try fails
    EXPECT_EQ(counting.attempts, 2);
    runner->RunFor(1.9);
    EXPECT_EQ(counting.attempts, 2);
    Profile::SetCoinAmount(1500);  // changes while failing are kept for the next try
    runner->RunFor(0.1);           // t = 3.05: the third try fails
    EXPECT_EQ(counting.attempts, 3);
    EXPECT_EQ(storage.files().at(kSave), old) << "the old file stays whole while writes fail";
    runner->RunFor(4.1);  // t = 7.15: the disk is back
    EXPECT_EQ(counting.attempts, 4);
    EXPECT_EQ(Stored().nCoins, 1500) << "the latest record is written";
    // Three tries failed, but only the first is reported. The single message on recovery closes
    // the episode.
    EXPECT_EQ(log.Count(LogLevel::Warning, "writing memory:/save.dat failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "written again"), 1);
    Profile::SetCoinAmount(7);
    Frame();
    EXPECT_EQ(counting.attempts, 5) << "once writing works, the next change is written at once";
    EXPECT_EQ(Stored().nCoins, 7);
}

TEST_F(ProfileTest, TheRetryWaitDoublesUpTo30Seconds) {
    CountingStorage counting(storage);
    Platform::ScopedService<Platform::Storage> installed(counting);
    StartRun();
    Profile::RequestSave();
    storage.FailNextWrites(1000);
    Frame();
    // The waits double from 1 to 16 s, and the next would be 32 but is held at 30. They add up to
    // 91 s, and the extra half second passes the eighth try while staying well short of a ninth at
    // 121 s.
    runner->RunFor(1 + 2 + 4 + 8 + 16 + 30 + 30 + 0.5);
    EXPECT_EQ(counting.attempts, 8) << "tries at 0, 1, 3, 7, 15, 31, 61 and 91 s";
    // Most of the thousand failures are still pending. Clearing them lets the save at the end of
    // the run succeed.
    storage.FailNextWrites(0);
}

TEST_F(ProfileTest, AnUnreadableFileThatCannotBeSetAsideIsNeverOverwritten) {
    // A storage whose renames fail, as a read-only folder would.
    class NoRename final : public Platform::Storage {
    public:
        // Everything but Rename goes to the inner storage, so writes would succeed. An unchanged
        // file therefore means the profile did not try to replace it.
        explicit NoRename(Platform::MemoryStorage& inner) : inner_(inner) {}
        std::string dataPath() const override { return inner_.dataPath(); }
        std::optional<std::string> ReadText(std::string_view n) const override { return inner_.ReadText(n); }
        bool WriteText(std::string_view n, std::string_view t) override { return inner_.WriteText(n, t); }
        bool Exists(std::string_view n) const override { return inner_.Exists(n); }
        bool Rename(std::string_view, std::string_view) override { return false; }
        bool Remove(std::string_view n) override { return inner_.Remove(n); }

    private:
        Platform::MemoryStorage& inner_;
    } noRename(storage);
    Platform::ScopedService<Platform::Storage> installed(noRename);
    storage.files()[kSave] = "garbage";
    StartRun();
    // Changing the level asks for a save, which would replace the player's file if the profile did
    // not hold back after the failed rename.
    Profile::SetLevel(5);
    Frame(3);
    EXPECT_EQ(storage.files().at(kSave), "garbage");
    // One error for the whole run, not one for each of the three frames.
    EXPECT_EQ(log.Count(LogLevel::Error, "nor set aside"), 1);
    EXPECT_EQ(Profile::Level(), 5) << "the game still plays";
}

}  // namespace
}  // namespace Kestrune
