#include "battle/game_controller.h"

namespace Kestrune {

void GameController::Awake() { instance_ = this; }

void GameController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void GameController::ChangeState(GameState state) {
    if (state == currentState) return;
    currentState = state;
}

}  // namespace Kestrune
