#include "platform/assert.h"

#include <gtest/gtest.h>

namespace {

// The failure line is what a developer reads first: it has to name the condition, the message and
// the place, and the process must stop there rather than run on with the broken invariant.
TEST(KestruneAssert, AbortsWithConditionMessageAndPlace) {
#if defined(KESTRUNE_ASSERTS)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int slots = 3;
    KESTRUNE_ASSERT(slots == 3, "not reached: the condition holds");
    EXPECT_DEATH(KESTRUNE_ASSERT(slots < 2, "slot out of range: grow the table first"),
                 "assert_test\\.cpp:[0-9]+: assertion failed: slots < 2\n  slot out of range: grow the "
                 "table first");
#else
    GTEST_SKIP() << "KESTRUNE_ASSERT is compiled out of this build";
#endif
}

}  // namespace
