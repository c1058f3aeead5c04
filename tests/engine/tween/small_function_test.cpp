// SmallFunction: small callables live inside it, large ones on the heap, and both call, move
// and release their captures the same way.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/tween/small_function.h"

namespace Kestrune::Engine {
namespace {

using Call = SmallFunction<int(int)>;

TEST(SmallFunction, SmallAndLargeCapturesCallMoveAndReleaseAlike) {
    auto token = std::make_shared<int>(7);  // counts the copies the captures hold
    std::array<int, 32> big{};
    big[31] = 100;
    // Each lambda holds its own copy of the pointer, so together with `token` the count is 3 from
    // here on.
    auto small = [token](int x) { return x + *token; };
    auto large = [token, big](int x) { return x + big[31]; };
    static_assert(Call::FitsInline<decltype(small)>(), "a shared_ptr capture stays inline");
    static_assert(!Call::FitsInline<decltype(large)>(), "128 bytes of captures go to the heap");

    struct Case {
        const char* name;
        Call make;
        int expected;
    };
    // With x = 1 the inline case gives 1 + 7 = 8 and the heap case 1 + 100 = 101.
    Case cases[] = {{"inline", Call(small), 8}, {"heap", Call(large), 101}};
    for (auto& c : cases) {
        ASSERT_TRUE(c.make) << c.name;
        Call moved = std::move(c.make);
        EXPECT_FALSE(c.make) << c.name << ": a moved-from function is empty";
        EXPECT_EQ(moved(1), c.expected) << c.name;
        Call assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned(1), c.expected) << c.name;
    }
    // `moved` and `assigned` end with each pass and `c.make` was emptied by the move, so the
    // copies made for the table are already released here.
    EXPECT_EQ(token.use_count(), 3) << "the lambdas above, nothing leaked by the copies";
    // Resetting a function that is already empty must not release its captures a second time,
    // which would bring the count below 3.
    for (auto& c : cases)
        c.make.Reset();
    EXPECT_EQ(token.use_count(), 3);
}

TEST(SmallFunction, ResetAndDestructionReleaseTheCaptures) {
    auto token = std::make_shared<int>(1);
    {
        Call f = [token](int x) { return x; };
        // The padding gives `g` the same captures as `large` above, so this scope tests release
        // from the heap as well as inline: `f` goes through Reset, `g` through its destructor.
        Call g = [token, pad = std::array<int, 32>{}](int x) { return x + pad[0]; };
        EXPECT_EQ(token.use_count(), 3);
        f.Reset();
        EXPECT_EQ(token.use_count(), 2);
        EXPECT_FALSE(f);
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace Kestrune::Engine
