/*
 * Starts the level's run once and passes that start on to the gameplay object, the home screen and
 * the game controller. The play flag is set before any of them is called, so a later drag finds it
 * set and does nothing. Each partner may be absent and is then skipped.
 */
#include "battle/ui_controller.h"

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/level.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/scene_base.h"
#include "framework/scene_manager.h"

namespace Kestrune {

namespace {
constexpr float kCloseUpdateDelay = 0.1f;  // seconds of real time after the start
}  // namespace

void SetTouchFieldImage(Engine::GameObject* touchField, bool on) {
    if (touchField == nullptr) return;
    if (auto* image = touchField->GetComponent<Engine::UiImage>()) image->SetEnabled(on);
}

void UiController::Awake() {
    instance_ = this;
    // With a level present the label is left alone here.
    if (Level::Instance() == nullptr) {
        if (Engine::Text* text = levelText.Get()) text->SetText("Level " + std::to_string(Profile::Level()));
    }
}

void UiController::OnDestroy() {
    // Clears the pointer only if it is still this one, so a controller that has already taken over
    // stays reachable.
    if (instance_ == this) instance_ = nullptr;
}

HomeScreen* UiController::home() const {
    // A cast across from Scene to an unrelated interface, so it needs the run-time check: an empty
    // link or a scene that is no HomeScreen gives null.
    return dynamic_cast<HomeScreen*>(homeScreen.Get());
}

void UiController::OnDragStart() {
    if (!isPlay) StartGame();
}

void UiController::StartGame() {
    isPlay = true;
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Play();
    // The call fires later, when this controller may be gone, so it holds a Ref and looks up the
    // home screen only then.
    Engine::Ref<UiController> self = this;
    gameObject()
        .world()
        .Get<Engine::TweenService>()
        .DelayedCall(
            kCloseUpdateDelay,
            [self] {
                if (UiController* ui = self.Get()) {
                    if (HomeScreen* screen = ui->home()) screen->CloseUpdate();
                }
            },
            /*realTime=*/true)
        .SetTarget(*this);
    if (GameController* controller = GameController::Instance()) controller->ChangeState(GameState::Running);
}

void UiController::Reload() {
    SceneManager::ReloadScene(SceneID::Gameplay);
}

}  // namespace Kestrune
