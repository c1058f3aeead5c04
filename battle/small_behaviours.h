// Small self-running behaviours that decorate objects: a steady spin about the object's own z
// axis, a spin about any axis that can be switched, Euler angles that drift with smoothed frame
// time, and a turn to face the camera (labels that must stay readable).
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace Kestrune {

// Turns about its own z axis, 10 degrees per second.
class AutoRotate : public Engine::Component {
public:
    void Update() override;
};

// While isRound, turns about its own axes by velocity x speed degrees per second.
class AutoRound : public Engine::Component {
public:
    bool isRound = false;
    float speed = 1.0f;
    glm::vec3 velocity{0.0f, -1.0f, 0.0f};  // axis and rate in degrees per second, before speed
    void Update() override;
};

// Adds speed x the smoothed frame time to its local Euler angles.
class RotateArbitrary : public Engine::Component {
public:
    glm::vec3 speed{0.0f};  // degrees per second about x, y, z
    void Update() override;
};

// Turns to face the main camera's position (the object tagged "MainCamera").
class UiLookCamera : public Engine::Component {
public:
    void Update() override;

private:
    Engine::Ref<Engine::GameObject> camera_;  // found once, looked for again when it is gone
};

}  // namespace Kestrune
