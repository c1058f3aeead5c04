// RigidBody: makes its object (and every collider on it or below it) a moving body. The physics
// step moves it by its velocity and turns it by its angular velocity; a kinematic body is moved by
// game code only. Trigger volumes report overlaps only when at least one side has a body; a body
// that is disabled, or on an inactive object, counts as none. Remove it at run time with
// World::Destroy(component).
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace Kestrune::Engine {

class PhysicsWorld;

class RigidBody : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    glm::vec3 velocity{0.0f};         // metres per second, world axes; default 0
    glm::vec3 angularVelocity{0.0f};  // radians per second about world axes (direction = axis); default 0
    bool isKinematic = false;         // true: not moved by the physics step, still a body for triggers

    RigidBody() = default;
    RigidBody(const RigidBody& other)
        : Component(other),
          velocity(other.velocity),
          angularVelocity(other.angularVelocity),
          isKinematic(other.isKinematic) {}

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    int32_t index_ = -1;   // place in the physics world's body list, -1 when not in it
    bool warned_ = false;  // a bad velocity was reported once
};

}  // namespace Kestrune::Engine
