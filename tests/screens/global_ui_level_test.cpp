// The HUD over a real level: the battle's hooks reach it (an enemy's death refreshes the coins at
// once, the run hides the side buttons) without the battle layer knowing the screens.
#include <gtest/gtest.h>

#include "battle/player_base.h"
#include "battle/utility.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "framework/skin.h"
#include "screen_fixture.h"
#include "screens/global_ui.h"

namespace Kestrune {
namespace {

// Builds a real level with ScreenFixture and checks that battle events and the level's sky change
// the HUD. The profile is filled in the callback given to the fixture, so the HUD is expected to
// show those values as soon as the fixture exists. The tests then act on the battle objects, or
// run a frame, and read the HUD's texts, buttons and sprites.
TEST(GlobalUIInALevel, AnEnemysDeathShowsItsCoinsAtOnceAndTheRunHidesTheSideButtons) {
    Testing::ScreenFixture f([] {
        Profile::SetLevel(25);
        Profile::SetIsTutorialSelectCard(true);
        Profile::SetCoinAmount(1000);
    });
    GlobalUI* hud = GlobalUI::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->moneyTxt->text, Utility::Convert(1000));
    ASSERT_TRUE(hud->btnOpenCollection->gameObject().activeSelf());
    GameController* controller = GameController::Instance();
    ASSERT_FALSE(controller->listEnemy.empty());
    controller->listEnemy.front()->Dead();
    EXPECT_EQ(hud->moneyTxt->text, Utility::Convert(1020)) << "no frame needed: the death tells the HUD";
    // The home screen's figure holds only this level's earnings, 20, while the HUD adds them to
    // the stored 1000.
    EXPECT_EQ(HomeUI::amountMoney, 20);
    controller->ChangeState(GameState::Running);
    EXPECT_FALSE(hud->btnOpenCollection->gameObject().activeSelf());
    EXPECT_FALSE(hud->btnOpenLuckyPanel->gameObject().activeSelf());
    EXPECT_FALSE(hud->btnOpenDailyMissionPanel->gameObject().activeSelf());
}

TEST(GlobalUIInALevel, TheBalancePlatesTurnLightUnderANightSky) {
    struct Case {
        int level;
        const char* sky;
        PanelStyle plates;
    };
    for (const Case& c : {Case{1, "Cloud", PanelStyle::Dark}, Case{8, "Dark", PanelStyle::Light}}) {
        SCOPED_TRACE(c.sky);
        // The fixture lives inside the loop, so each level gets its own world and the HUD of the
        // first case is gone before the second is built.
        Testing::ScreenFixture f([&] {
            Profile::SetLevel(c.level);
            Profile::SetIsTutorialSelectCard(true);
        });
        f.world->Frame(0.02);
        GlobalUI* hud = GlobalUI::Instance();
        ASSERT_NE(hud, nullptr);
        for (const Engine::Ref<Engine::Text>* text : {&hud->moneyTxt, &hud->gemTxt}) {
            // The plate is found as the direct parent of the text; placing another object between
            // them would break this lookup.
            const auto* plate = (*text)->gameObject().parent()->GetComponent<Engine::UiImage>();
            ASSERT_NE(plate, nullptr);
            EXPECT_EQ(plate->sprite, Skin::PanelSprite(c.plates));
        }
    }
}

}  // namespace
}  // namespace Kestrune
