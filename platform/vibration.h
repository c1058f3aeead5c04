// Phone vibration: the platform's API level (custom duration and strength need level 26 or
// more), a vibration with a duration and an amplitude, and the device's default vibration.
// The desktop implementation logs each request; MemoryVibration records them for tests.
#pragma once

#include <vector>

namespace Kestrune::Platform {

class Vibration {
public:
    static constexpr const char* kServiceName = "Vibration";
    virtual ~Vibration() = default;

    virtual int apiLevel() const = 0;
    // milliseconds > 0; amplitude 1..255 (the phone's strength scale).
    virtual void Vibrate(int milliseconds, int amplitude) = 0;
    virtual void VibrateDefault() = 0;
};

class MemoryVibration final : public Vibration {
public:
    struct Request {
        bool isDefault;
        int milliseconds;  // 0 for the default vibration
        int amplitude;     // 0 for the default vibration
        auto operator<=>(const Request&) const = default;
    };

    explicit MemoryVibration(int apiLevel = 26) : apiLevel_(apiLevel) {}

    int apiLevel() const override { return apiLevel_; }
    void Vibrate(int milliseconds, int amplitude) override {
        requests_.push_back({false, milliseconds, amplitude});
    }
    void VibrateDefault() override { requests_.push_back({true, 0, 0}); }

    void SetApiLevel(int level) { apiLevel_ = level; }
    const std::vector<Request>& requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    int apiLevel_;
    std::vector<Request> requests_;
};

}  // namespace Kestrune::Platform
