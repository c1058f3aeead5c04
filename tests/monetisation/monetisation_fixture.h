// The outside services of ads and analytics, in memory and installed for a test: the ad
// mediation, the three telemetry services, the toast and the network, over MemoryServices, with a
// world stepped at 10 frames per second. Analytics counts as ready unless a test says otherwise.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/game_manager.h"
#include "support/ad_services.h"

namespace Kestrune::Testing {

struct MonetisationFixture : AdServices {
    explicit MonetisationFixture(bool analyticsReady = true) {
        GameManager::SetAnalyticsReady(analyticsReady);
    }
    ~MonetisationFixture() { GameManager::SetAnalyticsReady(false); }

    Engine::World world;
    Engine::HeadlessRunner runner{world, 0.1};
};

}  // namespace Kestrune::Testing
