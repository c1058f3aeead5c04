/*
 * Draws numbers from a PCG32 generator unless scripted values are queued. Range and Value first
 * ask TakeScripted; a scripted value that fits is returned without advancing the generator, and
 * one that does not fit throws after leaving the queue. Pick goes through the integer Range, and
 * an unscripted float Range goes through Value. Replays from a seed depend on how many NextU32
 * calls each draw makes, so changing that changes what follows.
 */
#include "platform/random.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Kestrune::Platform {

void Random::Seed(uint64_t seed) {
    // PCG32 seeding as its authors describe it: state from the seed, a fixed odd stream.
    seed_ = seed;
    state_ = 0;
    // The increment must be odd for the generator to reach its full period; the shift clears the
    // low bit and the OR sets it.
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by 0 to 31. The mask turns a left shift of 32, undefined for this type, into 0
    // when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

bool Random::TakeScripted(double& value) {
    if (script_.empty()) return false;
    value = script_.front();
    script_.pop_front();
    return true;
}

int Random::Range(int min, int max) {
    if (min > max) std::swap(min, max);
    double scripted;
    if (TakeScripted(scripted)) {
        if (scripted != std::floor(scripted) || scripted < min || scripted > max) {
            throw std::logic_error(fmt::format(
                "scripted random value {} does not fit the draw Range({}, {}): script whole numbers "
                "inside the range the code draws from",
                scripted, min, max));
        }
        return static_cast<int>(scripted);
    }
    // Lemire's unbiased bounded draw on the span (which may be the full 2^32).
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    // A span of 2^32 does not fit the 32-bit bound, so the raw draw is the offset.
    if (span > 0xffffffffULL) return static_cast<int>(static_cast<int64_t>(min) + NextU32());
    auto bound = static_cast<uint32_t>(span);
    uint64_t m = static_cast<uint64_t>(NextU32()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound. For Range(1, 6) the bound is 6 and the threshold 4, so low
        // values 0 to 3 are drawn again and the six results stay equally likely.
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float min, float max) {
    double scripted;
    if (TakeScripted(scripted)) {
        double lo = std::min(min, max), hi = std::max(min, max);
        if (scripted < lo || scripted > hi) {
            throw std::logic_error(fmt::format("scripted random value {} does not fit the draw Range({}, {})",
                                               scripted, min, max));
        }
        // The scripted number is the result itself, not a fraction of the range.
        return static_cast<float>(scripted);
    }
    return min + (max - min) * Value();
}

int Random::Pick(int n) {
    // Without this check, Pick(0) would become Range(0, -1), whose ends get swapped, and could
    // return -1.
    if (n < 1) throw std::logic_error(fmt::format("Random::Pick({}) needs at least one choice", n));
    return Range(0, n - 1);
}

float Random::Value() {
    double scripted;
    if (TakeScripted(scripted)) {
        if (scripted < 0.0 || scripted >= 1.0) {
            throw std::logic_error(
                fmt::format("scripted random value {} does not fit Value() in [0, 1)", scripted));
        }
        return static_cast<float>(scripted);
    }
    // 24 random bits: every float in [0, 1) at that spacing, never 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

void Random::Script(std::initializer_list<double> values) {
    for (double v : values)
        script_.push_back(v);
}

}  // namespace Kestrune::Platform
