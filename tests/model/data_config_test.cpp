// The tuning record: lookups, side templates, and a bad record reported line by line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

#include "model/data_config.h"

namespace Kestrune {
namespace {

// Tests the tuning record's parser in two ways: on the data file as it ships, and on copies of it
// with one thing changed. Tests of the shipped file go through LoadDataConfig with the content
// directory. The others take the tree read here, edit it, dump it to text and hand that to
// ParseDataConfig. The shipped file therefore has to load without errors, or the first error of a
// spoilt copy would not be the one the test put there.
nlohmann::json ShippedJson() {
    std::ifstream in(KESTRUNE_CONTENT_DIR "/data_config.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(DataConfig, ShippedRecordLoadsWithARecordForEveryCard) {
    std::vector<std::string> errors;
    auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors);
    ASSERT_TRUE(config) << (errors.empty() ? "" : errors.front());
    // The casts need the card kinds to be numbered from 0 without gaps. The null check is an
    // ASSERT because the next line reads through the pointer.
    for (int i = 0; i < kCardTypeCount; ++i) {
        const CardData* c = config->FindCardData(static_cast<CardType>(i));
        ASSERT_NE(c, nullptr) << Name(static_cast<CardType>(i));
        EXPECT_EQ(c->cardType, static_cast<CardType>(i));
    }
    EXPECT_EQ(config->listSkybox.size(), 4u);
    EXPECT_LE(config->listCard.size(), 40u);
    EXPECT_EQ(config->UnitTemplate(TypeChar::Dino, false), "units/dino_player");
    EXPECT_EQ(config->UnitTemplate(TypeChar::Dino, true), "units/dino_enemy");
    // The poison's damage grows with its card level (100 at level 1 is what the item rules assume).
    EXPECT_FLOAT_EQ(config->FindCardData(CardType::Poison)->atkBase, 100.0f);
}

TEST(DataConfig, ShippedRewardPicturesAreTheTwoCardsThenTheGems) {
    std::vector<std::string> errors;
    auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors);
    ASSERT_TRUE(config);
    // An ASSERT, since the lines below index entries 0 to 2.
    ASSERT_EQ(config->listImgReward.size(), 3u);
    // The chest shows entry 0 for the first best reward (the Spider2099 card), 1 for the second
    // (SpiderGwen), 2 for the gems of every later one.
    EXPECT_EQ(config->listImgReward[0], config->FindCardData(CardType::Spider2099)->avatar);
    EXPECT_EQ(config->listImgReward[1], config->FindCardData(CardType::SpiderGwen)->avatar);
    // The gem picture belongs to no card, so it can only be recognised by "gem" in its path.
    EXPECT_NE(config->listImgReward[2].find("gem"), std::string::npos) << config->listImgReward[2];
}

TEST(DataConfig, FirstRecordOfAKindWins) {
    nlohmann::json j = ShippedJson();
    // A copy, so raising atkBase below leaves the original Dino record as it was. The index
    // depends on the order in the shipped file, which the next line checks.
    nlohmann::json extra = j["collectionCard"][8];  // Dino
    ASSERT_EQ(extra["cardType"], "Dino");
    extra["atkBase"] = 999;
    // Appended behind the original: a lookup that let the last record win would return 999.
    j["collectionCard"].push_back(extra);
    std::vector<std::string> errors;
    auto config = ParseDataConfig("data_config.json", j.dump(), errors);
    ASSERT_TRUE(config);
    EXPECT_NE(config->FindCardData(CardType::Dino)->atkBase, 999.0f);
}

TEST(DataConfig, BadRecordsNameFileAndPlace) {
    struct Case {
        const char* what;
        // Edits the parsed tree in place, before it is turned back into text.
        std::function<void(nlohmann::json&)> spoil;
        // Only the beginning of the expected message; what follows it is left open.
        std::string error;
    };
    const std::vector<Case> cases{
        {"unknown card kind", [](auto& j) { j["collectionCard"][3]["cardType"] = "Sabre"; },
         "data_config.json: /collectionCard/3/cardType: expected one of \"PlusN\", \"xN\", \"Shield\", "
         "\"Sword\", "
         "\"Chicken\", \"Spider\", \"Bee\", \"Evolve\", ..., found \"Sabre\""},
        {"a kind without record", [](auto& j) { j["collectionCard"].erase(37); },
         "data_config.json: /collectionCard: no record for card kind \"SpiderGwen\": every kind needs one"},
        {"negative cost", [](auto& j) { j["collectionCard"][0]["cost"] = -5; },
         "data_config.json: /collectionCard/0/cost: expected a number >= 0, found -5"},
        {"missing template", [](auto& j) { j["units"]["Golem"].erase("enemy"); },
         "data_config.json: /units/Golem/enemy: missing (required)"},
        {"bullet life of zero", [](auto& j) { j["lifeTime"] = 0; },
         "data_config.json: /lifeTime: expected a number >= 0.001, found 0"},
        {"three skies", [](auto& j) { j["listSkybox"].erase(3); },
         "data_config.json: /listSkybox: expected four skies: Cloud, City, Desert, Dark"},
        {"two reward pictures", [](auto& j) { j["listImgReward"].erase(2); },
         "data_config.json: /listImgReward: expected three reward pictures: the two card rewards"},
        {"mission paying a card", [](auto& j) { j["listDailyMission"][0]["typeReward"] = "Card"; },
         "data_config.json: /listDailyMission/0/typeReward: expected \"Money\" or \"Gem\" (missions pay "
         "coins or "
         "gems), found \"Card\""},
        {"a mission kind without entry", [](auto& j) { j["listDailyMission"].erase(4); },
         "data_config.json: /listDailyMission: no entry for mission kind \"KillSpiders\": every kind can be "
         "handed out"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the damage of one never reaches the next.
        nlohmann::json j = ShippedJson();
        c.spoil(j);
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseDataConfig("data_config.json", j.dump(), errors)) << c.what;
        // Guards the errors[0] below, which must not be read from an empty list.
        ASSERT_FALSE(errors.empty()) << c.what;
        // A message shorter than the expected text makes substr return all of it, so the
        // comparison fails instead of throwing.
        EXPECT_EQ(errors[0].substr(0, c.error.size()), c.error) << c.what;
    }
    std::vector<std::string> errors;
    // Columns count from 1: the brace stands at column 12, where the value of "range" should
    // begin.
    EXPECT_FALSE(ParseDataConfig("data_config.json", "{ \"range\": }", errors));
    // rfind with position 0 matches only at the start of the line, so this is a prefix test; at(0)
    // throws if nothing was reported.
    EXPECT_EQ(errors.at(0).rfind("data_config.json: line 1, column 12: not valid JSON", 0), 0u) << errors[0];
}

}  // namespace
}  // namespace Kestrune
