// The advertising service as start-up needs it: its state and the call that starts it. The ads
// work (rewarded videos, the banner) extends this with its own interface; until then this is the
// smallest piece the configuration stage needs. MemoryAdStartup records starts for tests and the
// headless runner and finishes when told.
#pragma once

#include <cstdint>

#include "platform/assert.h"

namespace Kestrune::Platform {

class AdStartup {
public:
    static constexpr const char* kServiceName = "AdStartup";
    enum class State : int32_t { NotInitialized = 0, Initializing = 1, Initialized = 2 };
    virtual ~AdStartup() = default;

    virtual State state() const = 0;
    // Sets the state to Initializing and starts the ad SDK; it reports Initialized when the SDK
    // has answered. Called only while NotInitialized (a second start would start the SDK twice).
    virtual void Start() = 0;
};

class MemoryAdStartup final : public AdStartup {
public:
    State state() const override { return state_; }
    void Start() override {
        KESTRUNE_ASSERT(state_ == State::NotInitialized,
                        "AdStartup::Start while the ads are already starting or started: ask state() first");
        ++starts_;
        state_ = State::Initializing;
    }

    // The SDK's answer.
    void FinishStart() { state_ = State::Initialized; }
    void SetState(State state) { state_ = state; }
    int starts() const { return starts_; }

private:
    State state_ = State::NotInitialized;
    int starts_ = 0;
};

}  // namespace Kestrune::Platform
