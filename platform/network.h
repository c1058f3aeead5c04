// Network reachability and the operating system's random source: two small device services.
//   Network       whether the device can reach the internet (the ads' failure message depends on
//                 it); FixedNetwork answers what it was made with (the desktop: reachable unless
//                 the command line says otherwise; tests: either).
//   SystemRandom  draws that must differ between installations (the experiment variant), never
//                 from the game's seeded Random; DeviceRandom reads std::random_device (the
//                 kernel's source on Linux), ScriptedSystemRandom answers a test's values.
#pragma once

#include <deque>
#include <random>
#include <stdexcept>
#include <string>

namespace Kestrune::Platform {

class Network {
public:
    static constexpr const char* kServiceName = "Network";
    virtual ~Network() = default;
    virtual bool reachable() const = 0;
};

class FixedNetwork final : public Network {
public:
    explicit FixedNetwork(bool reachable = true) : reachable_(reachable) {}
    bool reachable() const override { return reachable_; }
    void SetReachable(bool reachable) { reachable_ = reachable; }

private:
    bool reachable_;
};

class SystemRandom {
public:
    static constexpr const char* kServiceName = "SystemRandom";
    virtual ~SystemRandom() = default;
    // A whole number in [min, max], both included (min <= max).
    virtual int Range(int min, int max) = 0;
};

class DeviceRandom final : public SystemRandom {
public:
    int Range(int min, int max) override {
        std::uniform_int_distribution<int> pick(min, max);
        return pick(device_);
    }

private:
    std::random_device device_;
};

class ScriptedSystemRandom final : public SystemRandom {
public:
    void Push(int value) { values_.push_back(value); }
    int Range(int min, int max) override {
        if (values_.empty()) throw std::logic_error("ScriptedSystemRandom: no value scripted for this draw");
        const int v = values_.front();
        values_.pop_front();
        if (v < min || v > max) {
            throw std::logic_error("ScriptedSystemRandom: scripted " + std::to_string(v) + " is outside [" +
                                   std::to_string(min) + ", " + std::to_string(max) + "]");
        }
        return v;
    }

private:
    std::deque<int> values_;
};

}  // namespace Kestrune::Platform
