// The lose screen's behaviour. The layout is in result_layout.cpp.
#include "screens/lose_ui.h"

#include "battle/gameplay.h"
#include "battle/player_controller.h"
#include "battle/utility.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/scene_manager.h"
#include "screens/result_coins.h"

namespace Kestrune {

void LoseUI::Start() {
    Engine::Ref<LoseUI> self = this;
    if (Engine::Button* button = btnNoThanks.Get()) {
        button->onClick.AddListener([self] {
            if (LoseUI* lose = self.Get()) lose->CloseLoseUI();
        });
    }
    const Gameplay* gameplay = Gameplay::Instance();
    // Shows the net result: 120 earned and 20 lost reads as 100. Without a running game it shows
    // 0.
    if (Engine::Text* text = txtMoneyCollect.Get())
        text->SetText(Utility::Convert(gameplay ? gameplay->CoinsEarned - gameplay->CoinsLost : 0));
}

void LoseUI::CloseLoseUI() {
    // The loss is counted and paid once; a second tap before the scene is gone ends here.
    if (closed_) return;
    closed_ = true;
    if (Engine::Button* button = btnNoThanks.Get()) {
        button->interactable = false;
        button->ApplyState();
    }
    if (PlayerController* runner = PlayerController::Instance()) {
        // Counted before the missions are recalculated, so that they can take this loss into
        // account.
        runner->timeLose += 1;
        runner->CalculateDailyMission();
    }
    ResultCoins::Pay(/*withEffect=*/true);
    // Running tweens are stopped before the scenes close, so none goes on driving objects that are
    // being removed.
    gameObject().world().Get<Engine::TweenService>().KillAll();
    SceneManager::CloseScene(SceneID::LoseUI);
    SceneManager::CloseScene(SceneID::GlobalUI);
    SceneManager::ReloadScene(SceneID::Gameplay);
    SceneManager::ReloadScene(SceneID::HomeUI);
}

}  // namespace Kestrune
