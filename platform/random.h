// The random service: seeded in normal play so a run can be replayed from its seed, scripted in
// tests so a random rule ("a draw of 1 gives 50000 coins") can be tested exactly.
// The generator is PCG32 and the range reductions are our own, so a seed gives the same draws on
// every compiler and standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>

namespace Kestrune::Platform {

class Random {
public:
    static constexpr const char* kServiceName = "Random";

    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // A whole number in [min, max], both ends included. min > max swaps them.
    int Range(int min, int max);
    // A real number in [min, max).
    float Range(float min, float max);
    // An index in [0, n); n must be at least 1.
    int Pick(int n);
    // A real number in [0, 1).
    float Value();

    // Makes the next draws return these values, in order, whatever the generator would give.
    // Each scripted value must fit the draw that takes it (an error names the draw otherwise).
    void Script(std::initializer_list<double> values);
    void ClearScript() { script_.clear(); }
    size_t scriptedLeft() const { return script_.size(); }

    uint32_t NextU32();

private:
    bool TakeScripted(double& value);

    uint64_t seed_ = 1;
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
    std::deque<double> script_;
};

}  // namespace Kestrune::Platform
