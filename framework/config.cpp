// The configuration stage of start-up and the built-in switches.
#include "framework/config.h"

#include <stdexcept>
#include <string>

#include "platform/ad_startup.h"
#include "platform/log.h"
#include "platform/services.h"

namespace Kestrune {

// Runs a start-up stage that takes a single frame: the first Update while Initializing asks for
// advertising to start and marks the stage Initialized. Start-up drives it through the two hooks
// that WithConfigStage fills in, one calling Init and one polling Initialized. Init changes the
// state only from None, so calling it again never repeats a finished stage.
void Config::Init() {
    Config* self = Instance();
    if (self != nullptr && self->_state == State::None) self->_state = State::Initializing;
}

bool Config::Initialized() {
    Config* self = Instance();
    return self != nullptr && self->_state == State::Initialized;
}

GameManager::StartupSteps Config::WithConfigStage(GameManager::StartupSteps steps) {
    // Replaces whatever these two hooks held; the other steps pass through unchanged.
    steps.initConfig = [] { Config::Init(); };
    steps.configInitialized = [] { return Config::Initialized(); };
    return steps;
}

void Config::StartAdvertising() {
    Platform::AdStartup* ads = Platform::Service<Platform::AdStartup>::TryGet();
    if (ads == nullptr) {
        Platform::Log::Warning(
            "[Config] no advertising service is installed: the game runs without ads "
            "(install a Platform::AdStartup to show them)");
        return;
    }
    // A service that has already left NotInitialized is not started a second time.
    if (ads->state() == Platform::AdStartup::State::NotInitialized) ads->Start();
}

void Config::Update() {
    switch (_state) {
        case State::None:
        case State::Initialized:
            // None leaves the component enabled, so a later Init is picked up by a following
            // Update.
            return;
        case State::Initializing:
            StartAdvertising();
            SetEnabled(false);  // the stage's work is done; nothing more per frame
            // Set without checking the service's state again, so Initialized does not mean that
            // ads are ready.
            _state = State::Initialized;
            return;
    }
    throw std::invalid_argument("Config: state " + std::to_string(static_cast<int32_t>(_state)) +
                                " is not a Config::State (None, Initializing, Initialized): a value was "
                                "cast into the enumeration by mistake");
}

}  // namespace Kestrune
