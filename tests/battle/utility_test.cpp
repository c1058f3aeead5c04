// The short amount text.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/utility.h"

namespace Kestrune {
namespace {

// From 1000 up, an amount is scaled by its suffix and cut to three significant digits, so 12345
// reads 12.3K. Below that it becomes a whole number.
TEST(UtilityConvert, ShortAmounts) {
    struct Case {
        double x;
        const char* text;
    };
    // The suffix is chosen before rounding, so 999999 reads 1000K, not 1M. Exact ties go to the
    // even digit: 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {0, "0"},         {999, "999"},
        {999.5, "1000"},  {2.5, "2"},
        {3.5, "4"},       {-1500, "-1500"},
        {1000, "1K"},     {1250, "1.2K"},
        {1500, "1.5K"},   {12345, "12.3K"},
        {99950, "100K"},  {101500, "102K"},
        {123456, "123K"}, {999999, "1000K"},
        {1e6, "1M"},      {2.5e9, "2.5B"},
        {1e12, "1T"},     {1e15, "1aa"},
        {1e18, "1ab"},    {4.2e21, "4.2ac"},
        {1e90, "1az"},    {1e93, "1000.0000000000001"},  // past the table: divided, not rounded
        {12.75, "13"},    {1e25 * -1, "-10000000000000000905969664"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::Convert(c.x), c.text) << "x = " << c.x;
}

// Entry i stands for 1000 to the power i + 1, so az at 4 + 25 = 29 is 1e90.
TEST(UtilityConvert, SuffixTable) {
    EXPECT_EQ(Utility::format[0], "K");
    EXPECT_EQ(Utility::format[3], "T");
    EXPECT_EQ(Utility::format[4], "aa");
    EXPECT_EQ(Utility::format[29], "az");
}

TEST(PlainDecimal, NoExponentNoTrailingZeros) {
    EXPECT_EQ(PlainDecimal(1.0), "1");
    EXPECT_EQ(PlainDecimal(1.50), "1.5");
    EXPECT_EQ(PlainDecimal(-0.0), "0");
    EXPECT_EQ(PlainDecimal(1e21), "1000000000000000000000");
}

}  // namespace
}  // namespace Kestrune
