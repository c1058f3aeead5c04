// A level under its screens, with the outside services of ads and analytics in memory: the
// gameplay scene of the real content, the home screen and the HUD, rewarded videos that a test
// ends (watched unless scripted otherwise), stepped at 30 frames per second. `setUp` runs before
// the level is opened (the profile's level, coins and flags; the tuning record's prices).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level.h"
#include "battle/level_start.h"
#include "battle/player_controller.h"
#include "battle/ui_controller.h"
#include "engine/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/game_manager.h"
#include "framework/level_manager.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "monetisation/ads.h"
#include "platform/app_analytics.h"
#include "platform/random.h"
#include "platform/services.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"
#include "screens/screens.h"
#include "support/ad_services.h"

namespace Kestrune::Testing {

struct ScreenFixture : AdServices {
    Platform::MemoryAppAnalytics appAnalytics;
    Platform::Random random{7};
    Platform::ScopedService<Platform::AppAnalytics> installAppAnalytics{appAnalytics};
    Platform::ScopedService<Platform::Random> installRandom{random};
    LevelSession session;
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    Engine::HeadlessRunner run{*world, 1.0 / 30.0};
    int amountMoneyBefore = HomeUI::amountMoney;

    explicit ScreenFixture(const std::function<void()>& setUp = {}) {
        GameManager::SetAnalyticsReady(true);
        if (setUp) setUp();
        Ads::Init();
        RegisterGameplayScene(*world, KESTRUNE_CONTENT_DIR, session);
        RegisterScreens(*world);
        SceneManager::OpenScene(SceneID::Gameplay);
        run.Step(20);
        // The HUD's arrival panels (the daily reward from level 3, the wheel at 12, offline
        // earnings) cover the home screen as they would a player's; these tests are about what
        // lies beneath, so they are put away (the HUD's own tests cover them).
        if (GlobalUI* hud = GlobalUI::Instance()) {
            for (Engine::GameObject* panel :
                 {hud->panelDaily.Get(), hud->panelLuckyWheel.Get(), hud->panelOffline.Get()})
                if (panel != nullptr) panel->SetActive(false);
        }
    }
    ~ScreenFixture() {
        world.reset();
        LevelManager::Unload();
        GameManager::SetAnalyticsReady(false);
        HomeUI::amountMoney = amountMoneyBefore;
    }

    HomeUI& home() const { return *HomeUI::Instance(); }
    PlayerController& runner() const { return *PlayerController::Instance(); }
    // Steps `seconds` of game (and real) time.
    void Wait(double seconds) { run.Step(static_cast<int>(seconds * 30.0 + 0.5)); }
    // Presses the button of that name or caption as a player would; false when none is pressable.
    bool Press(const std::string& name) {
        const bool pressed = Engine::UiDriver::Press(*world, name).ok();
        run.Step(2);  // the click, then the analytics queue's send
        return pressed;
    }
    bool Pressable(const std::string& name) const { return Engine::UiDriver::Find(*world, name).ok(); }
    // A drag starts the run; the pointer held runs it to the end of the track, where the view
    // turns to the battlefield.
    void RunToTheBattlefield() {
        const glm::vec2 middle = world->Get<Engine::UiSystem>().screenSize() * 0.5f;
        world->input().FeedPointerDown(middle);
        run.Step(1);
        for (int i = 1; i <= 4; ++i) {
            world->input().FeedPointerMove(middle + glm::vec2(30.0f * static_cast<float>(i), 0.0f));
            run.Step(1);
        }
        world->input().FeedPointerUp(middle);
        run.Step(1);
        world->input().FeedPointerDown(middle);
        run.Step(1);
        // Straight to the last stretch: no obstacle on the way holds the runner back.
        if (const Level* level = Level::Instance(); level != nullptr && level->endObj) {
            const glm::vec3 end = level->endObj->transform().position();
            runner().transform().SetPosition({0.0f, runner().transform().position().y, end.z - 3.0f});
        }
        const GameController* controller = GameController::Instance();
        for (int i = 0; i < 3000 && controller->currentState == GameState::Running; ++i)
            run.Step(1);
        world->input().FeedPointerUp(middle);
        run.Step(1);
    }
};

}  // namespace Kestrune::Testing
