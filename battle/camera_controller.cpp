/*
 * Moves the level camera in two phases that must not overlap: LateUpdate copies the target's
 * position plus the offset taken in Start, and TurnCameratoStragetyStage hands the same transform
 * to tweens. The game state separates them, as following stops outside Running. Field-of-view
 * changes run through the tween service in either phase.
 */
#include "battle/camera_controller.h"

#include "battle/game_controller.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"

namespace Kestrune {

void CameraController::Awake() {
    instance_ = this;
}

void CameraController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void CameraController::Start() {
    if (Engine::GameObject* t = target.Get()) offset = transform().position() - t->transform().position();
}

void CameraController::LateUpdate() {
    const GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->currentState != GameState::Running) return;
    if (Engine::GameObject* t = target.Get()) transform().SetPosition(t->transform().position() + offset);
}

void CameraController::ChangeFieldOfView(float change) {
    Engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    // The end value is fixed at the call: 60 with a change of 10 ends at 70.
    gameObject().world().Get<Engine::TweenService>().To(
        *camera, [](Engine::Camera& c) { return c.fieldOfView; },
        [](Engine::Camera& c, float v) { c.fieldOfView = v; }, camera->fieldOfView + change, 1.0f);
}

void CameraController::TurnCameratoStragetyStage(const glm::vec3& position) {
    Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();
    tweens.Move(transform(), {0.0f, 10.0f, position.z - 0.3f}, 2.0f);
    tweens.Rotate(transform(), {36.0f, 0.0f, 0.0f}, 2.0f);
}

}  // namespace Kestrune
