// CameraController: the level camera. While the run lasts it keeps its offset from the runner;
// at the end of the track it turns to the strategy view over the battlefield; cards widen or
// narrow its field of view. One per gameplay scene, reachable as CameraController::Instance().
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace Kestrune {

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

class CameraController : public Engine::Component {
public:
    static CameraController* Instance() { return instance_; }

    Engine::Ref<Engine::Camera> cam;         // the camera whose field of view changes
    Engine::Ref<Engine::GameObject> target;  // the runner
    glm::vec3 offset{0.0f};                  // camera position minus target position, taken at Start

    // Tweens the field of view from its current value to current + change over 1 s.
    void ChangeFieldOfView(float change);
    // Moves to (0, 10, p.z - 0.3) and turns to (36, 0, 0) over 2 s each (only p.z is used).
    void TurnCameratoStragetyStage(const glm::vec3& position);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;  // follows the target only while the level is Running
    void OnDestroy() override;

private:
    static inline CameraController* instance_ = nullptr;
};

}  // namespace Kestrune
