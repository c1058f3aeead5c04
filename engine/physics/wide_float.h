// Four float lanes at a time, behind named operations, so that a kernel of the broad phase reads
// as its maths (Box2D v3's b2FloatW). Two forms with the same operations and the same answers bit
// for bit, both compiled in every build that can compile them:
// - Wide::Portable: four floats and loops, any machine;
// - Wide::Sse: SSE2 intrinsics (every x86-64), where the compiler has them.
// Kernels are templates over a form's Lanes (Lanes::Float, Lanes::Int, Lanes::Mask); the other
// operations are found by argument. Wide::Native is the form the physics world uses unless told
// otherwise: Portable when the build defines KESTRUNE_PORTABLE_SIMD=1 or has no SSE2, else Sse.
//
// Every operation of Portable is the very IEEE operation of its SSE2 instruction, lane by lane,
// NaN and signed zeros included: Min and Max return the second operand unless the first is
// strictly smaller (larger), as minps and maxps do; NotGreater is true for unordered lanes, as
// cmpnltps with swapped operands is. So a kernel's result never depends on the form.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define KESTRUNE_HAS_SSE2 1
#include <emmintrin.h>
#else
#define KESTRUNE_HAS_SSE2 0
#endif

namespace Kestrune::Engine::Wide {

// ---------------------------------------------------------------- the portable form

namespace Portable {

struct FloatW {
    float lane[4];
    static FloatW Load(const float* p) {  // four floats, any alignment
        FloatW r;
        std::memcpy(r.lane, p, sizeof(r.lane));
        return r;
    }
    static FloatW Splat(float v) { return {{v, v, v, v}}; }
    static FloatW Zero() { return Splat(0.0f); }
};

struct IntW {
    int32_t lane[4];
    static IntW Splat(int32_t v) { return {{v, v, v, v}}; }
    static IntW LaneIndices() { return {{0, 1, 2, 3}}; }  // 0, 1, 2, 3
};

// All bits set in a lane that holds, none in one that does not.
struct MaskW {
    uint32_t lane[4];
};

namespace Detail {
template <class Out, class In, class Op>
Out Each(const In& a, const In& b, Op op) {
    Out r;
    for (int i = 0; i < 4; ++i)
        r.lane[i] = op(a.lane[i], b.lane[i]);
    return r;
}
inline uint32_t All(bool b) {
    return b ? ~uint32_t{0} : 0u;
}
}  // namespace Detail

inline FloatW Add(FloatW a, FloatW b) {
    return Detail::Each<FloatW>(a, b, [](float x, float y) { return x + y; });
}
inline FloatW Sub(FloatW a, FloatW b) {
    return Detail::Each<FloatW>(a, b, [](float x, float y) { return x - y; });
}
inline FloatW Mul(FloatW a, FloatW b) {
    return Detail::Each<FloatW>(a, b, [](float x, float y) { return x * y; });
}
inline FloatW Min(FloatW a, FloatW b) {
    return Detail::Each<FloatW>(a, b, [](float x, float y) { return x < y ? x : y; });
}
inline FloatW Max(FloatW a, FloatW b) {
    return Detail::Each<FloatW>(a, b, [](float x, float y) { return x > y ? x : y; });
}

inline MaskW LessEqual(FloatW a, FloatW b) {
    return Detail::Each<MaskW>(a, b, [](float x, float y) { return Detail::All(x <= y); });
}
// !(a > b): also true where either lane is NaN.
inline MaskW NotGreater(FloatW a, FloatW b) {
    return Detail::Each<MaskW>(a, b, [](float x, float y) { return Detail::All(!(x > y)); });
}
inline MaskW Equal(IntW a, IntW b) {
    return Detail::Each<MaskW>(a, b, [](int32_t x, int32_t y) { return Detail::All(x == y); });
}
inline MaskW Greater(IntW a, IntW b) {
    return Detail::Each<MaskW>(a, b, [](int32_t x, int32_t y) { return Detail::All(x > y); });
}

inline MaskW And(MaskW a, MaskW b) {
    return Detail::Each<MaskW>(a, b, [](uint32_t x, uint32_t y) { return x & y; });
}
inline MaskW Or(MaskW a, MaskW b) {
    return Detail::Each<MaskW>(a, b, [](uint32_t x, uint32_t y) { return x | y; });
}
// a and not b.
inline MaskW AndNot(MaskW a, MaskW b) {
    return Detail::Each<MaskW>(a, b, [](uint32_t x, uint32_t y) { return x & ~y; });
}
inline IntW And(IntW a, IntW b) {
    return Detail::Each<IntW>(a, b, [](int32_t x, int32_t y) { return x & y; });
}
inline IntW Or(IntW a, IntW b) {
    return Detail::Each<IntW>(a, b, [](int32_t x, int32_t y) { return x | y; });
}
// Bit i set when lane i holds.
inline unsigned Bits(MaskW m) {
    return (m.lane[0] >> 31) | ((m.lane[1] >> 31) << 1) | ((m.lane[2] >> 31) << 2) | ((m.lane[3] >> 31) << 3);
}
// Lane by lane: a where the mask holds, else b.
inline IntW Select(MaskW m, IntW a, IntW b) {
    IntW r;
    for (int i = 0; i < 4; ++i)
        r.lane[i] = static_cast<int32_t>((m.lane[i] & static_cast<uint32_t>(a.lane[i])) |
                                         (~m.lane[i] & static_cast<uint32_t>(b.lane[i])));
    return r;
}

// The lanes' bits read as whole numbers (fields of a struct loaded with its floats).
inline IntW AsInt(FloatW a) {
    IntW r;
    std::memcpy(r.lane, a.lane, sizeof(r.lane));
    return r;
}
// Lanes I0..I3 of a, in that order.
template <int I0, int I1, int I2, int I3>
FloatW Permute(FloatW a) {
    return {{a.lane[I0], a.lane[I1], a.lane[I2], a.lane[I3]}};
}
// Rows to columns: afterwards r0 holds the first lane of each, and so on.
inline void Transpose(FloatW& r0, FloatW& r1, FloatW& r2, FloatW& r3) {
    FloatW* rows[4] = {&r0, &r1, &r2, &r3};
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            const float t = rows[i]->lane[j];
            rows[i]->lane[j] = rows[j]->lane[i];
            rows[j]->lane[i] = t;
        }
    }
}
// a0, b0, a1, b1 and a2, b2, a3, b3.
inline IntW InterleaveLow(IntW a, IntW b) {
    return {{a.lane[0], b.lane[0], a.lane[1], b.lane[1]}};
}
inline IntW InterleaveHigh(IntW a, IntW b) {
    return {{a.lane[2], b.lane[2], a.lane[3], b.lane[3]}};
}
// Lanes 0 and 1 (StoreLow64) or 2 and 3 (StoreHigh64) as one word, the first lane in its low half.
inline void StoreLow64(uint64_t* at, IntW a) {
    *at = static_cast<uint64_t>(static_cast<uint32_t>(a.lane[1])) << 32 | static_cast<uint32_t>(a.lane[0]);
}
inline void StoreHigh64(uint64_t* at, IntW a) {
    *at = static_cast<uint64_t>(static_cast<uint32_t>(a.lane[3])) << 32 | static_cast<uint32_t>(a.lane[2]);
}

struct Lanes {
    using Float = FloatW;
    using Int = IntW;
    using Mask = MaskW;
    static constexpr const char* kName = "portable";
};

}  // namespace Portable

// ---------------------------------------------------------------- the SSE2 form

#if KESTRUNE_HAS_SSE2
namespace Sse {

struct FloatW {
    __m128 v;
    static FloatW Load(const float* p) { return {_mm_loadu_ps(p)}; }
    static FloatW Splat(float x) { return {_mm_set1_ps(x)}; }
    static FloatW Zero() { return {_mm_setzero_ps()}; }
};

struct IntW {
    __m128i v;
    static IntW Splat(int32_t x) { return {_mm_set1_epi32(x)}; }
    static IntW LaneIndices() { return {_mm_setr_epi32(0, 1, 2, 3)}; }
};

struct MaskW {
    __m128 v;
};

inline FloatW Add(FloatW a, FloatW b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline FloatW Sub(FloatW a, FloatW b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline FloatW Mul(FloatW a, FloatW b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline FloatW Min(FloatW a, FloatW b) {
    return {_mm_min_ps(a.v, b.v)};
}
inline FloatW Max(FloatW a, FloatW b) {
    return {_mm_max_ps(a.v, b.v)};
}

inline MaskW LessEqual(FloatW a, FloatW b) {
    return {_mm_cmple_ps(a.v, b.v)};
}
inline MaskW NotGreater(FloatW a, FloatW b) {
    return {_mm_cmpngt_ps(a.v, b.v)};
}
inline MaskW Equal(IntW a, IntW b) {
    return {_mm_castsi128_ps(_mm_cmpeq_epi32(a.v, b.v))};
}
inline MaskW Greater(IntW a, IntW b) {
    return {_mm_castsi128_ps(_mm_cmpgt_epi32(a.v, b.v))};
}

inline MaskW And(MaskW a, MaskW b) {
    return {_mm_and_ps(a.v, b.v)};
}
inline MaskW Or(MaskW a, MaskW b) {
    return {_mm_or_ps(a.v, b.v)};
}
inline MaskW AndNot(MaskW a, MaskW b) {
    return {_mm_andnot_ps(b.v, a.v)};
}
inline IntW And(IntW a, IntW b) {
    return {_mm_and_si128(a.v, b.v)};
}
inline IntW Or(IntW a, IntW b) {
    return {_mm_or_si128(a.v, b.v)};
}
inline unsigned Bits(MaskW m) {
    return static_cast<unsigned>(_mm_movemask_ps(m.v));
}
inline IntW Select(MaskW m, IntW a, IntW b) {
    const __m128i k = _mm_castps_si128(m.v);
    return {_mm_or_si128(_mm_and_si128(k, a.v), _mm_andnot_si128(k, b.v))};
}

inline IntW AsInt(FloatW a) {
    return {_mm_castps_si128(a.v)};
}
template <int I0, int I1, int I2, int I3>
FloatW Permute(FloatW a) {
    return {_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(I3, I2, I1, I0))};
}
inline void Transpose(FloatW& r0, FloatW& r1, FloatW& r2, FloatW& r3) {
    _MM_TRANSPOSE4_PS(r0.v, r1.v, r2.v, r3.v);
}
inline IntW InterleaveLow(IntW a, IntW b) {
    return {_mm_unpacklo_epi32(a.v, b.v)};
}
inline IntW InterleaveHigh(IntW a, IntW b) {
    return {_mm_unpackhi_epi32(a.v, b.v)};
}
// The one 64-bit store, which may alias the words of a list of keys.
inline void StoreLow64(uint64_t* at, IntW a) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), a.v);
}
inline void StoreHigh64(uint64_t* at, IntW a) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_unpackhi_epi64(a.v, a.v));
}

struct Lanes {
    using Float = FloatW;
    using Int = IntW;
    using Mask = MaskW;
    static constexpr const char* kName = "SSE2";
};

}  // namespace Sse
#endif

#if KESTRUNE_PORTABLE_SIMD || !KESTRUNE_HAS_SSE2
using Native = Portable::Lanes;
#else
using Native = Sse::Lanes;
#endif

}  // namespace Kestrune::Engine::Wide
