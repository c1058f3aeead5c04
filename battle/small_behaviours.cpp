/*
 * Per-frame turns scaled by frame time, so speed does not depend on frame rate, plus a turn
 * towards a camera that is looked up once and kept.
 */
#include "battle/small_behaviours.h"

#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/world.h"

namespace Kestrune {

void AutoRotate::Update() {
    transform().Rotate({0.0f, 0.0f, 10.0f * Engine::Time::deltaTime()});
}

void AutoRound::Update() {
    if (isRound) transform().Rotate(velocity * speed * Engine::Time::deltaTime());
}

void RotateArbitrary::Update() {
    transform().SetLocalEulerAngles(transform().localEulerAngles() + speed * Engine::Time::smoothDeltaTime());
}

void UiLookCamera::Update() {
    // While no camera has the tag, the search repeats every frame and the object keeps its
    // rotation.
    if (!camera_) {
        for (Engine::Camera* camera : gameObject().world().FindObjectsOfType<Engine::Camera>()) {
            if (camera->gameObject().CompareTag("MainCamera")) {
                camera_ = &camera->gameObject();
                break;
            }
        }
    }
    if (Engine::GameObject* camera = camera_.Get()) transform().LookAt(camera->transform().position());
}

}  // namespace Kestrune
