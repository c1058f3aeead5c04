// A HUD on its own over the in-memory services and ads: the clock set by hand, the draws scripted,
// a small tuning record with two daily missions, the world stepped at 10 frames per second.
#pragma once

#include <gtest/gtest.h>

#include "battle/player_base.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/profile.h"
#include "model/data_config.h"
#include "monetisation/ads.h"
#include "monetisation/monetisation_fixture.h"
#include "platform/random.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"

namespace Kestrune::Testing {

struct HudFixture : ::testing::Test, MonetisationFixture {
    Platform::Random random{7};
    Platform::ScopedService<Platform::Random> installRandom{random};
    DataConfigSO config = [] {
        DataConfigSO c;
        MissionInfo win;
        win.typeMission = static_cast<int>(TypeMission::WinBattles);
        win.amountRequest = 3;
        MissionInfo cards;
        cards.typeMission = 1;  // collect cards
        cards.amountRequest = 10;
        c.DataConfig.listDailyMission = {win, cards};
        return c;
    }();
    ScopedDataConfig installConfig{config};
    GlobalUI* hud = nullptr;

    HudFixture() { services.clock.Set(Platform::DateTime::FromCivil(2026, 3, 10, 12)); }
    ~HudFixture() override { HomeUI::amountMoney = 0; }

    // A fresh HUD arrives (the last one goes first, as the result screens close it).
    GlobalUI& Arrive() {
        if (hud != nullptr) {
            world.Destroy(&hud->gameObject());
            runner.Step(1);
        }
        BuildGlobalUI(world);
        hud = GlobalUI::Instance();
        runner.Step(1);  // Start: the arrival routine
        return *hud;
    }
    void StartAds() {
        Ads::Init();
        ASSERT_EQ(Ads::Instance()->state(), Ads::State::Initialized);
        runner.Step(1);
    }
    void Wait(double seconds) { runner.Step(static_cast<int>(seconds * 10.0 + 0.5)); }
    void NextDay(int days = 1) { services.clock.Advance(int64_t{86400} * days); }
    static bool Shown(const Engine::Ref<Engine::GameObject>& panel) {
        return GlobalUI::PanelShown(panel.Get());
    }
    static bool Active(const Engine::Ref<Engine::GameObject>& o) { return o && o->activeSelf(); }
    static bool Active(const Engine::Ref<Engine::Button>& b) { return b && b->gameObject().activeSelf(); }
    static std::string TextOf(const Engine::Ref<Engine::Text>& t) { return t ? t->text : "(none)"; }
};

}  // namespace Kestrune::Testing
