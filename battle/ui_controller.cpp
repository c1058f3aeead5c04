/*
 * Turns the first drag into the start of the run: isPlay guards the drag, then the gameplay and
 * the game state are switched on, each only if present.
 */
#include "battle/ui_controller.h"

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level.h"
#include "engine/ui/text.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"

namespace Kestrune {

void UiController::Awake() {
    instance_ = this;
    if (Level::Instance() == nullptr) {
        if (Engine::Text* text = levelText.Get()) text->SetText("Level " + std::to_string(Profile::Level()));
    }
}

void UiController::OnDestroy() {
    // A newer controller may have registered already; its pointer must survive this one's end.
    if (instance_ == this) instance_ = nullptr;
}

void UiController::OnDragStart() {
    if (!isPlay) StartGame();
}

void UiController::StartGame() {
    // Set first, so a drag arriving during the calls below cannot start again.
    isPlay = true;
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Play();
    if (GameController* controller = GameController::Instance()) controller->ChangeState(GameState::Running);
}

void UiController::Reload() {
    SceneManager::ReloadScene(SceneID::Gameplay);
}

}  // namespace Kestrune
