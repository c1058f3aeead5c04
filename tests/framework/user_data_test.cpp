// The record's JSON form (strict about kinds, lenient about missing keys) and the two timestamp
// forms it stores.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/date_text.h"
#include "framework/user_data.h"

namespace Kestrune {
namespace {

using Platform::DateTime;

// Feeds JSON and date text to the parsers and compares whole values, then writes them out and
// reads them back. The two parsers refuse input in different ways: ParseUserData throws a
// UserDataError whose message holds the path to the bad key, while the date functions return an
// empty optional.
TEST(UserDataJson, MissingKeysKeepNewRecordValuesAndOrderFollowsTheFields) {
    const UserData d = ParseUserData(R"({"starAmount":3,"nCoins":10,"cardData":[{"cardType":7}]})");
    UserData expected;
    expected.nCoins = 10;
    expected.starAmount = 3;
    // The entry gives only cardType 7, which reads as CardType::Evolve; its other fields keep the
    // defaults 0, 1 and false.
    expected.cardData = {{0, 1, CardType::Evolve, false}};
    EXPECT_EQ(d, expected);
    const std::string text = SerializeUserData(d);
    // The input names starAmount first, so finding nCoins first shows that the order comes from
    // the record and not from the text read.
    EXPECT_LT(text.find("\"nCoins\""), text.find("\"starAmount\""));
    EXPECT_EQ(text.find(' '), std::string::npos) << "compact: " << text;
    EXPECT_EQ(ParseUserData(text), d);
}

TEST(UserDataJson, AWrongKindNamesTheKey) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Paths count list entries from 0, so /cardData/1/cardType is the second card; the first is
    // valid without a cardType. 4294967296 is 2^32, which would wrap to 0 if it were cut down to
    // 32 bits.
    const Case cases[] = {
        {"not json", "profile record: the text is not JSON"},
        {"[]", "profile record /: expected an object"},
        {R"({"level":"ten"})", "profile record /level: expected a 32-bit integer"},
        {R"({"level":1.5})", "profile record /level: expected a 32-bit integer"},
        {R"({"nGems":4294967296})", "profile record /nGems: expected a 32-bit integer"},
        {R"({"isTutorialLevel2":1})", "profile record /isTutorialLevel2: expected true or false"},
        {R"({"skins":["Boy",3]})", "profile record /skins/1: expected a text"},
        {R"({"cardData":[{"isUnlock":true},{"cardType":"Dino"}]})",
         "profile record /cardData/1/cardType: expected a 32-bit integer"},
        {R"({"listDoingMission":{}})", "profile record /listDoingMission: expected a list"},
    };
    for (const Case& k : cases) {
        try {
            ParseUserData(k.json);
            // Without this line a text that parses without an exception would pass unnoticed.
            ADD_FAILURE() << k.json << " was accepted";
        } catch (const UserDataError& e) {
            EXPECT_EQ(std::string(e.what()), k.message) << k.json;
        }
    }
}

TEST(DateText, BothFormsReadBackToTheSecondAndRejectWhatIsNotADate) {
    const DateTime t = DateTime::FromCivil(2023, 7, 4, 18, 5, 9);
    EXPECT_EQ(DateText::FormatInvariant(t), "07/04/2023 18:05:09");
    EXPECT_EQ(DateText::ParseInvariant("07/04/2023 18:05:09"), t);
    EXPECT_EQ(DateText::FormatRegional(t), "2023-07-04T18:05:09");
    EXPECT_EQ(DateText::ParseRegional("2023-07-04T18:05:09"), t);
    // 2024 is a leap year, so 29 February is accepted here, while the same day in 2023 is refused
    // in the list below.
    EXPECT_EQ(DateText::ParseRegional("2024-02-29T00:00:00"), DateTime::FromCivil(2024, 2, 29));

    for (const char* bad :
         {"", "2023-07-04", "2023-07-04 18:05:09", "2023-13-01T00:00:00", "2023-02-29T00:00:00",
          "2023-07-04T24:00:00", "2023-07-04T18:05:9x", " 2023-07-04T18:05:09"}) {
        EXPECT_EQ(DateText::ParseRegional(bad), std::nullopt) << '"' << bad << '"';
    }
    // This form needs two digits for month and day, slashes between them and seconds below 60; the
    // regional form is refused too.
    for (const char* bad : {"", "7/4/2023 18:05:09", "07/32/2023 18:05:09", "07-04-2023 18:05:09",
                            "07/04/2023 18:05:60", "2023-07-04T18:05:09"}) {
        EXPECT_EQ(DateText::ParseInvariant(bad), std::nullopt) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace Kestrune
