// The random service (seeded and scripted draws) and the local calendar.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/random.h"

namespace Kestrune::Platform {
namespace {

TEST(Random, SameSeedSameDrawsAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(-3, 3);
        // All three generators make the same calls in the same order; one skipped draw would shift
        // a stream and break the comparison from there on.
        EXPECT_EQ(x, b.Range(-3, 3));
        // The |= form always evaluates its right side, so c keeps drawing after the first
        // difference; || would stop it.
        differs |= x != c.Range(-3, 3);
        EXPECT_GE(x, -3);
        EXPECT_LE(x, 3);
        const float f = a.Range(2.0f, 4.0f);
        b.Range(2.0f, 4.0f);
        c.Range(2.0f, 4.0f);
        // The float range leaves out its upper end, while the integer range above includes both.
        EXPECT_GE(f, 2.0f);
        EXPECT_LT(f, 4.0f);
    }
    EXPECT_TRUE(differs);
    // Both ends of an inclusive range come up.
    Random r(7);
    bool low = false, high = false;
    // The seed is fixed, so the result repeats from run to run; 200 draws from three values make a
    // missing end very unlikely.
    for (int i = 0; i < 200; ++i) {
        const int v = r.Range(1, 3);
        low |= v == 1;
        high |= v == 3;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(Random(5).Range(9, 9), 9);
}

TEST(Random, ScriptedDrawsComeFirstAndMustFit) {
    Random r(1);
    // One queue serves every kind of draw, in order: 1 goes to Range, 0.25 to Value and 2 to Pick,
    // where 2 is the last index of three.
    r.Script({1, 0.25, 2});
    EXPECT_EQ(r.Range(0, 10), 1);
    EXPECT_FLOAT_EQ(r.Value(), 0.25f);
    EXPECT_EQ(r.Pick(3), 2);
    EXPECT_EQ(r.scriptedLeft(), 0u);
    r.Script({11});
    // A scripted value outside the requested range throws and is not clamped, so a script that has
    // fallen out of step with the code shows up at once.
    EXPECT_THROW(r.Range(0, 10), std::logic_error);
    EXPECT_THROW(r.Pick(0), std::logic_error);
}

TEST(DateTime, CivilFieldsRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s, weekday;
    };
    // Weekdays count from Sunday as 0, so the epoch, a Thursday, is 4. The other cases cover a
    // leap day at its last second and a time before the epoch, where the count of seconds is
    // negative.
    for (Case c : {Case{1970, 1, 1, 0, 0, 0, 4}, Case{2000, 2, 29, 23, 59, 59, 2},
                   Case{2026, 12, 23, 8, 5, 9, 3}, Case{1969, 12, 31, 12, 0, 0, 3}}) {
        DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.weekday) << t.ToIso8601();
    }
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 23, 8, 5, 9).ToIso8601(), "2026-12-23T08:05:09");
    // The sum is 22:00 on 1 March, as that February has 28 days; Date() then drops the hour to
    // match midnight.
    EXPECT_EQ(DateTime::FromCivil(2026, 2, 28, 22).AddDays(1).Date(), DateTime::FromCivil(2026, 3, 1));
    ManualClock clock(DateTime::FromCivil(2026, 1, 1, 23, 59, 30));
    // Sixty seconds from 23:59:30 is 00:00:30, so the day has to roll over.
    clock.Advance(60);
    EXPECT_EQ(clock.Now().Day(), 2);
}

}  // namespace
}  // namespace Kestrune::Platform
