// The CSV parser's rules and their consequences, as a table of texts and the lines they deliver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/csv_reader.h"

namespace Kestrune {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// Collects the delivered lines in a list that can be compared whole. Each line is copied because
// the reader reuses the list it passes.
Lines Parse(std::string_view text) {
    Lines lines;
    // Comparing the index with the number of lines collected so far requires indexes to start at 0
    // and rise by one without gaps.
    CSVReader::LoadFromString(text, [&](int index, const std::vector<std::string>& line) {
        EXPECT_EQ(index, static_cast<int>(lines.size())) << "line indexes count delivered lines";
        lines.push_back(line);
    });
    return lines;
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
struct Case {
    const char* name;
    std::string text;
    Lines lines;
};

class CsvCases : public ::testing::TestWithParam<Case> {};

TEST_P(CsvCases, DeliverTheseLines) {
    EXPECT_EQ(Parse(GetParam().text), GetParam().lines);
}

// Quotes only switch literal text on and off. In ab"c,d"ef,g the first comma is inside quotes and
// is kept, giving abc,def and g. How the text ends decides the last line: after an ordinary
// character, a comma or a closing quote it is delivered, but after a carriage return, an opening
// quote or inside open quotes it is lost, so "Level\nA\r" gives only Level.
INSTANTIATE_TEST_SUITE_P(
    Rules, CsvCases,
    ::testing::Values(
        Case{"Empty", "", {}}, Case{"NoFinalLineFeed", "Level\nA\nB", {{"Level"}, {"A"}, {"B"}}},
        Case{"FinalLineFeed", "Level\nA\n", {{"Level"}, {"A"}}},
        Case{"CarriageReturnsIgnored", "Level\r\nA\r\nB\r\n", {{"Level"}, {"A"}, {"B"}}},
        Case{"CarriageReturnInsideQuotesIgnored", "\"a\r\nb\"\n", {{"a\nb"}}},
        Case{"Fields", "Level,Note\nA,x\n", {{"Level", "Note"}, {"A", "x"}}},
        Case{"QuotedComma", "Level,Note\nA,\"one, two\"\n", {{"Level", "Note"}, {"A", "one, two"}}},
        Case{"DoubledQuotes", "A,\"say \"\"hi\"\" twice\"\n", {{"A", "say \"hi\" twice"}}},
        Case{"QuotedLineFeedStaysInTheField", "\"a\nb\",c\n", {{"a\nb", "c"}}},
        Case{"QuotingMidFieldJoinsTheParts", "ab\"c,d\"ef,g\n", {{"abc,def", "g"}}},
        Case{"EmptyQuotedField", "\"\",x\n", {{"", "x"}}},
        Case{"EmptyLineIsOneEmptyField", "Level\nA\n\n", {{"Level"}, {"A"}, {""}}},
        Case{"EmptyFields", ",,\n", {{"", "", ""}}}, Case{"TrailingCommaAtTheEndAddsNoField", "A,", {{"A"}}},
        Case{"ClosingQuoteLast", "A,\"b\"", {{"A", "b"}}},
        Case{"EndsWithCarriageReturnDropsTheLastLine", "Level\nA\r", {{"Level"}}},
        Case{"EndsWithOpeningQuoteDropsTheLastLine", "Level\nA,\"", {{"Level"}}},
        Case{"EndsInsideQuotesDropsTheLastLine", "Level\n\"A,", {{"Level"}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(CsvReader, TheFieldListIsReusedSoCallersCopy) {
    // These addresses are kept only to be compared. The list they point to belongs to the reader
    // and must not be read after the call.
    std::vector<const std::vector<std::string>*> seen;
    std::vector<std::vector<std::string>> copies;
    CSVReader::LoadFromString("a,b\nc\n", [&](int, const std::vector<std::string>& line) {
        seen.push_back(&line);
        copies.push_back(line);
    });
    ASSERT_EQ(seen.size(), 2u);
    // The same address for both lines shows the reuse. A caller that kept the reference would find
    // its first line overwritten by the second.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(copies, (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}}));
}

}  // namespace
}  // namespace Kestrune
