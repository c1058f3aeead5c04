// The bot end to end: the headless player plays the first three levels by itself from a fresh
// profile; every level ends on a result screen, and the level number moves as the rules say (up
// by one after a win, the same after a loss).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/game_controller.h"
#include "cards/card.h"
#include "engine/render/render_registry.h"
#include "framework/profile.h"
#include "player/autoplay.h"
#include "screens/card_collection.h"
#include "screens/screen_fixture.h"
#include "screens/settings_panel.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace Kestrune::Player {
namespace {

TEST(Autoplay, PlaysTheFirstThreeLevelsThroughTheirResultScreens) {
    Testing::TempFolder folder;
    const std::string report = (folder.path() / "report.json").string();
    const Testing::CommandRun run = Testing::RunCommand(fmt::format(
        "ASAN_OPTIONS=detect_leaks=0 '{}' --headless --autoplay --levels 3 --data-dir '{}' --report '{}'",
        KESTRUNE_PLAYER_EXE, folder.path().string(), report));
    const std::string& output = run.output;
    ASSERT_EQ(run.code, 0) << output;
    EXPECT_NE(output.find("autoplay: 3 levels played"), std::string::npos) << output;

    std::ifstream in(report);
    ASSERT_TRUE(in.good()) << output;
    const nlohmann::json doc = nlohmann::json::parse(in);
    const auto& levels = doc.at("levels");
    ASSERT_EQ(levels.size(), 3u) << doc.dump(2);
    EXPECT_EQ(levels[0].at("level"), 1) << "a fresh profile starts at level 1";
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& l = levels[i];
        const std::string result = l.at("result");
        EXPECT_TRUE(result == "win" || result == "lose") << l.dump();
        EXPECT_GT(l.at("seconds").get<double>(), 0.0);
        EXPECT_GE(l.at("cardsCollected").get<int>(), l.at("cardsUsed").get<int>());
        if (i + 1 < levels.size()) {
            EXPECT_EQ(levels[i + 1].at("level").get<int>(),
                      l.at("level").get<int>() + (result == "win" ? 1 : 0))
                << doc.dump(2);
        }
    }
    EXPECT_EQ(doc.at("won").get<int>() + doc.at("lost").get<int>(), 3);

    // The saved profile carries the level the next start opens.
    const auto& last = levels.back();
    const int expected = last.at("level").get<int>() + (last.at("result") == "win" ? 1 : 0);
    const Testing::CommandRun saved = Testing::RunCommand(
        fmt::format("'{}' save show '{}'", KESTRUNE_TOOL_EXE, (folder.path() / "save.dat").string()));
    ASSERT_EQ(saved.code, 0) << saved.output;
    EXPECT_NE(saved.output.find(fmt::format("\"level\": {}", expected)), std::string::npos) << saved.output;

    // The economy: every result screen paid the level's coins (times the watched multiplier on a
    // win) plus the level bonus, and the balance is what the results paid less what the home
    // screens' upgrades took (a fresh profile starts with none).
    int balance = 0;
    for (const auto& l : levels) {
        const bool won = l.at("result") == "win";
        const int bonus = l.at("bonus");
        EXPECT_EQ(bonus, won ? 200 * l.at("level").get<int>() : 0) << l.dump();
        EXPECT_EQ(l.at("coinsPaid").get<int>(),
                  l.at("coinsEarned").get<int>() * (won ? l.at("multiplier").get<int>() : 1) + bonus)
            << l.dump();
        balance += l.at("coinsPaid").get<int>() - l.at("coinsSpent").get<int>();
    }
    EXPECT_GT(doc.at("videosWatched").get<int>(), 0) << "the win screen's multiplier at least";
    const nlohmann::json profile = nlohmann::json::parse(saved.output);
    EXPECT_EQ(profile.at("nCoins").get<int>(), balance) << doc.dump(2);

    // The chest: level 1's two keys and level 2's one open it after level 2. The bot opens the
    // three boxes of the keys, watches the video for three more twice and opens every box; the
    // best reward of a fresh profile is the Spider2099 card, and the boxes' gems are in the balance.
    const auto& chest = doc.at("chest");
    const int chests = chest.at("chests");
    EXPECT_GE(chests, 1) << doc.dump(2);
    EXPECT_EQ(chest.at("boxesOpened").get<int>(), 9 * chests) << chest.dump();
    EXPECT_EQ(chest.at("keyVideos").get<int>(), 2 * chests) << chest.dump();
    EXPECT_EQ(doc.at("hudPresses").value("Add3Key", 0), 2 * chests) << doc.dump(2);
    ASSERT_FALSE(chest.at("cards").empty()) << chest.dump();
    EXPECT_EQ(chest.at("cards")[0], "Spider 2099");
    EXPECT_EQ(profile.at("indexReward").get<int>(), chests) << "one best reward a chest";
    EXPECT_GE(profile.at("nGems").get<int>(), chest.at("gems").get<int>()) << chest.dump();
    bool spider = false;
    for (const auto& card : profile.at("cardData"))
        spider |=
            card.at("cardType") == static_cast<int>(CardType::Spider2099) && card.at("isUnlock") == true;
    EXPECT_TRUE(spider) << saved.output;
}

// No video comes (every load fails): after the chest's three boxes the bot takes the offer, gets
// only the "no video" toast, declines once the decline is up, and goes on to the next level
// without a best reward.
TEST(Autoplay, DeclinesTheChestsOfferWhenNoVideoComes) {
#if defined(KESTRUNE_ASSERTS)
    GTEST_SKIP() << "a whole-level bot run: Release builds only";
#endif
    Testing::TempFolder folder;
    const std::string report = (folder.path() / "report.json").string();
    const Testing::CommandRun run = Testing::RunCommand(fmt::format(
        "ASAN_OPTIONS=detect_leaks=0 timeout 300 '{}' --headless --autoplay --levels 3 --ads-fail-loads "
        "--data-dir '{}' --report '{}'",
        KESTRUNE_PLAYER_EXE, folder.path().string(), report));
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay: 3 levels played"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("chest declined"), std::string::npos) << run.output;
    std::ifstream in(report);
    ASSERT_TRUE(in.good()) << run.output;
    const nlohmann::json chest = nlohmann::json::parse(in).at("chest");
    const int chests = chest.at("chests");
    EXPECT_GE(chests, 1) << chest.dump();
    EXPECT_EQ(chest.at("boxesOpened").get<int>(), 3 * chests) << chest.dump();
    EXPECT_EQ(chest.at("keyVideos"), 0) << chest.dump();
    EXPECT_TRUE(chest.at("cards").empty()) << "the best reward lies in the seventh box or later";
    const Testing::CommandRun saved = Testing::RunCommand(
        fmt::format("'{}' save show '{}'", KESTRUNE_TOOL_EXE, (folder.path() / "save.dat").string()));
    ASSERT_EQ(saved.code, 0) << saved.output;
    const nlohmann::json profile = nlohmann::json::parse(saved.output);
    EXPECT_EQ(profile.at("indexReward"), 0);
}

// A Spike trap knocks the runner back and stays when the hand is empty; with a card just behind
// it the lane of the card is the one the trap blocks. The bot gives that lane up after a few
// seconds without progress and reaches the battle (before: it ran into the trap for ever).
TEST(Autoplay, GivesUpTheLaneOfATrapThatHoldsItBack) {
    Testing::TempFolder folder;
    const std::filesystem::path content = folder.path() / "content";
    std::filesystem::copy(KESTRUNE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::filesystem::copy(
        KESTRUNE_TEST_FIXTURES "/content_trap", content,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // 90 s of game time: the level takes about 40 s when the bot gets past the trap.
    const Testing::CommandRun run =
        Testing::RunCommand(fmt::format("ASAN_OPTIONS=detect_leaks=0 timeout 300 '{}' --headless --autoplay "
                                        "--levels 1 --frames 5400 --fps 60 "
                                        "--content '{}' --data-dir '{}'",
                                        KESTRUNE_PLAYER_EXE, content.string(), folder.path().string()));
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("(TrapCard) started"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("giving up the lane"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("autoplay: 1 levels played, 1 won"), std::string::npos) << run.output;
}

// Level 12 of a fresh profile opens the daily reward (day 1) and the lucky wheel by themselves
// over the home screen: the bot claims the reward, spins the wheel, takes its prize and closes
// the wheel before it starts the run, so the level is played and the claims are reported.
TEST(Autoplay, ClaimsTheHudsPanelsBeforeItRuns) {
#if defined(KESTRUNE_ASSERTS)
    // A whole level 12 under the sanitizers takes many minutes on a loaded machine (about 0.2 s a
    // frame); the Release run of this test covers the bot, the soak covers the sanitizers.
    GTEST_SKIP() << "a whole-level bot run: Release builds only";
#endif
    // The panels' claims do not depend on the frame rate: 60 a second keeps the level short.
    Testing::TempFolder folder;
    const std::string report = (folder.path() / "report.json").string();
    const Testing::CommandRun run =
        Testing::RunCommand(fmt::format("ASAN_OPTIONS=detect_leaks=0 timeout 300 '{}' --headless --autoplay "
                                        "--levels 1 --level 12 --frames 9000 --fps 60 "
                                        "--data-dir '{}' --report '{}'",
                                        KESTRUNE_PLAYER_EXE, folder.path().string(), report));
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay: 1 levels played"), std::string::npos) << run.output;
    std::ifstream in(report);
    ASSERT_TRUE(in.good()) << run.output;
    const nlohmann::json presses = nlohmann::json::parse(in).at("hudPresses");
    EXPECT_GE(presses.value("ClaimDaily", 0), 1) << presses.dump();
    EXPECT_EQ(presses.value("TurnWheel", 0), 1) << presses.dump();
    EXPECT_GE(presses.value("CloseLucky", 0), 1) << presses.dump();

    const Testing::CommandRun saved = Testing::RunCommand(
        fmt::format("'{}' save show '{}'", KESTRUNE_TOOL_EXE, (folder.path() / "save.dat").string()));
    ASSERT_EQ(saved.code, 0) << saved.output;
    EXPECT_NE(saved.output.find("\"indexDailyReward\": 1,"), std::string::npos) << "day 1 claimed";
    EXPECT_EQ(saved.output.find("\"spinAbleTime\": 1,"), std::string::npos) << "the free spin was used";
}

// The settings panel left open over the home screen (a person pressed the gear while the bot
// plays) would take the drag that starts the run: the bot closes it, then runs.
TEST(Autoplay, ClosesTheSettingsLeftOpenAndStartsTheRun) {
    Testing::ScreenFixture f;
    f.world->Get<Engine::RenderRegistry>().SetScreenSize({1080, 1920});  // the UI's size, headless
    SettingsPanel::Open(*f.world);
    f.Wait(0.5);
    Autoplay bot(*f.world, 1);
    const GameController* controller = GameController::Instance();
    for (int i = 0; i < 300 && controller->currentState != GameState::Running; ++i) {
        bot.BeforeFrame();
        f.run.Step(1);
    }
    EXPECT_EQ(SettingsPanel::Find(*f.world), nullptr);
    EXPECT_EQ(controller->currentState, GameState::Running);
}

// Level 21 before the run: the start-card tutorial walked, the collection opened, a card levelled
// with the coins there are and taken as the third start card, which the run then deals.
TEST(Autoplay, WalksTheStartCardTutorialAndLevelsACardItThenStartsWith) {
    Testing::ScreenFixture f([] {
        Profile::SetLevel(21);
        Profile::SetCoinAmount(1000);
    });
    f.world->Get<Engine::RenderRegistry>().SetScreenSize({1080, 1920});  // the UI's size, headless
    Autoplay bot(*f.world, 1);
    const GameController* controller = GameController::Instance();
    for (int i = 0; i < 1800 && controller->currentState != GameState::Running; ++i) {
        bot.BeforeFrame();
        f.run.Step(1);
    }
    ASSERT_EQ(controller->currentState, GameState::Running);
    EXPECT_TRUE(Profile::IsTutorialSelectCard());
    const CardType third = Profile::TakeInformationSelectedCard(2);
    EXPECT_GT(Profile::TakeDataCharacter(third), 1) << Name(third) << " is the card it levelled";
    EXPECT_LT(Profile::CoinAmount(), 1000);
    const nlohmann::json collection = nlohmann::json::parse(bot.ReportJson()).at("collection");
    EXPECT_GE(collection.value("cardsLevelled", 0), 1) << collection.dump();
    EXPECT_EQ(collection.value("startCardsStored", 0), 1) << collection.dump();
    f.run.Step(2);
    int dealt = 0;
    for (const Card* card : f.runner().listCard)
        dealt += card->cardType == third;
    EXPECT_GE(dealt, 1) << Name(third) << " is in the hand at the start";
}

// A finished mission with its red dot up: the bot opens the mission panel, claims the mission with
// the video, draws new missions into the empty slots, closes the panel, then starts the run; the
// mission still in progress is played out, never bought with a video.
TEST(Autoplay, ClaimsAFinishedMissionRefillsTheSlotsAndClosesThePanelBeforeItRuns) {
    Testing::ScreenFixture f([] {
        Profile::SetLevel(9);
        Profile::SetIsTutorialDailyMission(true);
        Profile::AddDailyMissionDoing(0, TypeMission::WinBattles, 3);  // 3 of 3 wins
        Profile::AddDailyMissionDoing(1, TypeMission::KillSpiders, 0);
        Profile::SetListIndexDailyMission({1, 2, 3, 5});
    });
    f.world->Get<Engine::RenderRegistry>().SetScreenSize({1080, 1920});  // the UI's size, headless
    Autoplay bot(*f.world, 1);
    const GameController* controller = GameController::Instance();
    for (int i = 0; i < 1200 && controller->currentState != GameState::Running; ++i) {
        if (f.mediation.videoOnScreen()) f.mediation.EndVideo();  // watched to the end
        bot.BeforeFrame();
        f.run.Step(1);
    }
    EXPECT_EQ(controller->currentState, GameState::Running);
    EXPECT_EQ(Profile::TakeListMissionFinish(), std::vector<TypeMission>{TypeMission::WinBattles});
    EXPECT_EQ(Profile::StarAmount(), 1);
    EXPECT_EQ(bot.missionsClaimed(), 1);
    const std::map<std::string, int>& presses = bot.hudPresses();
    EXPECT_EQ(presses.count("BonusDailyMissionReward"), 1u) << "the claim's video offer";
    EXPECT_EQ(presses.count("SkipTimeDailyMission"), 0u);
    EXPECT_EQ(Profile::TakeListMissionDoing().size(), 3u) << "slots 0 and 2 drew new missions";
    EXPECT_EQ(Profile::ListIndexDailyMission().size(), 2u);
    EXPECT_FALSE(GlobalUI::PanelShown(GlobalUI::Instance()->panelDailyMission.Get()));
}

}  // namespace
}  // namespace Kestrune::Player
