// The two forms of the four-lane operations agree bit for bit, on the values where float
// instructions differ from a naive loop: NaN, signed zeros, infinities, denormals, ties. The
// physics world's tables of cases (physics_world_test.cpp) run the broad phase in both forms.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/physics/wide_float.h"

#if KESTRUNE_HAS_SSE2

namespace Kestrune::Engine::Wide {
namespace {

using Bits4 = std::array<uint32_t, 4>;

template <class W>
Bits4 BitsOf(const W& w) {
    static_assert(sizeof(W) == sizeof(Bits4));
    Bits4 b;
    std::memcpy(b.data(), &w, sizeof(b));
    return b;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
// Lane values, read four at a time from each offset (the second operand from another offset), so
// that every value meets every other in some lane, itself included.
constexpr float kValues[] = {0.0f,      -0.0f, kNaN, 1.0f,  -kInf,   kInf,
                             kDenormal, -2.5f, 1.0f, 3e38f, -1e-30f, 0.0f};
constexpr int32_t kInts[] = {
    0, -1, 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 7, 2, 3};

// op applied to the same lanes in each form gives the same bits; op takes (Float, Float, Int, Int)
// and returns a Float, Int or Mask, or an array of them.
template <class Op>
void ExpectSameBits(const char* name, Op op) {
    constexpr int kFloats = std::size(kValues) - 3, kWhole = std::size(kInts) - 3;
    for (int i = 0; i < kFloats; ++i) {
        for (int j = 0; j < kFloats; ++j) {
            const int k = (i + j) % kWhole, l = (i + 2 * j + 1) % kWhole;
            const auto portable = op(Portable::FloatW::Load(kValues + i), Portable::FloatW::Load(kValues + j),
                                     Portable::IntW{{kInts[k], kInts[k + 1], kInts[k + 2], kInts[k + 3]}},
                                     Portable::IntW{{kInts[l], kInts[l + 1], kInts[l + 2], kInts[l + 3]}});
            const auto sse = op(Sse::FloatW::Load(kValues + i), Sse::FloatW::Load(kValues + j),
                                Sse::IntW{_mm_loadu_si128(reinterpret_cast<const __m128i*>(kInts + k))},
                                Sse::IntW{_mm_loadu_si128(reinterpret_cast<const __m128i*>(kInts + l))});
            ASSERT_EQ(sizeof(portable), sizeof(sse));
            EXPECT_EQ(0, std::memcmp(&portable, &sse, sizeof(sse)))
                << name << " on lanes from " << i << " and " << j;
        }
    }
}

TEST(WideFloat, PortableLanesMatchSseBitForBit) {
    ExpectSameBits("Add", [](auto a, auto b, auto, auto) { return Add(a, b); });
    ExpectSameBits("Sub", [](auto a, auto b, auto, auto) { return Sub(a, b); });
    ExpectSameBits("Mul", [](auto a, auto b, auto, auto) { return Mul(a, b); });
    ExpectSameBits("Min", [](auto a, auto b, auto, auto) { return Min(a, b); });
    ExpectSameBits("Max", [](auto a, auto b, auto, auto) { return Max(a, b); });
    ExpectSameBits("LessEqual", [](auto a, auto b, auto, auto) { return LessEqual(a, b); });
    ExpectSameBits("NotGreater", [](auto a, auto b, auto, auto) { return NotGreater(a, b); });
    ExpectSameBits("Equal", [](auto, auto, auto x, auto y) { return Equal(x, y); });
    ExpectSameBits("Greater", [](auto, auto, auto x, auto y) { return Greater(x, y); });
    ExpectSameBits("mask And, Or, AndNot", [](auto a, auto b, auto x, auto y) {
        const auto m = LessEqual(a, b), n = Greater(x, y);
        return std::array{And(m, n), Or(m, n), AndNot(m, n), AndNot(n, m)};
    });
    ExpectSameBits("Bits", [](auto a, auto b, auto x, auto y) {
        return std::array{Bits(NotGreater(a, b)), Bits(Equal(x, y)),
                          Bits(AndNot(LessEqual(a, b), Greater(x, y)))};
    });
    ExpectSameBits("whole And, Or, Select", [](auto a, auto b, auto x, auto y) {
        return std::array{And(x, y), Or(x, y), Select(LessEqual(a, b), x, y), AsInt(a)};
    });
    ExpectSameBits("Permute", [](auto a, auto, auto, auto) {
        return std::array{Permute<0, 1, 3, 3>(a), Permute<3, 2, 1, 0>(a)};
    });
    ExpectSameBits("Transpose", [](auto a, auto b, auto, auto) {
        auto r0 = a, r1 = b, r2 = Add(a, b), r3 = Sub(a, b);
        Transpose(r0, r1, r2, r3);
        return std::array{r0, r1, r2, r3};
    });
    ExpectSameBits("Interleave and the 64-bit stores", [](auto, auto, auto x, auto y) {
        uint64_t words[4];
        StoreLow64(words + 0, InterleaveLow(x, y));
        StoreHigh64(words + 1, InterleaveLow(x, y));
        StoreLow64(words + 2, InterleaveHigh(x, y));
        StoreHigh64(words + 3, InterleaveHigh(x, y));
        return std::to_array(words);
    });
    ExpectSameBits("Splat, Zero, LaneIndices", [](auto a, auto, auto x, auto) {
        using F = decltype(a);
        using I = decltype(x);
        return std::array{BitsOf(F::Splat(-0.0f)), BitsOf(F::Splat(kNaN)), BitsOf(F::Zero()),
                          BitsOf(I::Splat(-7)), BitsOf(I::LaneIndices())};
    });
}

}  // namespace
}  // namespace Kestrune::Engine::Wide

#endif
