// Colliders: the box, sphere and capsule volumes that physics tests against each other and
// against rays. A collider is placed in its object's local space (centre, sizes) and follows the
// object's world position, rotation and scale. It takes part while it is enabled on an active
// object: switching it (or its object) off drops its overlaps without an exit, and switching it
// on again inside a volume gives a fresh enter. The other side of an event reads this collider's
// object for its layer and tag.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/physics/shapes.h"

namespace Kestrune::Engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    ColliderShape shape() const { return shape_; }

    // A trigger reports enter/exit instead of blocking; default false.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // Centre in the object's local space, metres; default (0, 0, 0).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c) {
        center_ = c;
        ShapeChanged();
    }

    // The rigid body this collider moves with: on its own object or the nearest ancestor (so a
    // collider on a child part counts as part of the body above it), or null.
    RigidBody* attachedRigidbody() const;

    // Registration with the physics world; final so that a subclass cannot forget it.
    void OnEnable() final;
    void OnDisable() final;
    // A collider itself does nothing with its events (final, so physics can skip the call); game
    // components on the same object receive them.
    void OnTriggerEnter(Collider& /*other*/) final {}
    void OnTriggerExit(Collider& /*other*/) final {}

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    // Instantiate's copy keeps the authored values; the copy registers itself when enabled.
    Collider(const Collider& other)
        : Component(other), isTrigger_(other.isTrigger_), shape_(other.shape_), center_(other.center_) {}
    // Tells the physics world, when registered, to rebuild the shape at its next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    // The physics world keeps its own copies of what it reads every step (the trigger flag, and
    // whether the sizes changed), told by the setters: a step does not read the collider.
    bool isTrigger_ = false;
    ColliderShape shape_;
    int32_t handle_ = -1;  // registration with the physics world, -1 when not registered
    glm::vec3 center_{0.0f};
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    explicit BoxCollider(const glm::vec3& size) : Collider(ColliderShape::Box), size_(size) {}
    BoxCollider(const BoxCollider&) = default;

    // Full size along the local axes, metres; default (1, 1, 1). Each must be above 0.
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s) {
        size_ = s;
        ShapeChanged();
    }

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    explicit SphereCollider(float radius) : Collider(ColliderShape::Sphere), radius_(radius) {}
    SphereCollider(const SphereCollider&) = default;

    // Metres, default 0.5; scaled by the largest of the object's scale axes. Must be above 0.
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }

private:
    float radius_ = 0.5f;
};

// The local axis a capsule's height runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    CapsuleCollider(float radius, float height, CapsuleDirection direction = CapsuleDirection::Y)
        : Collider(ColliderShape::Capsule), radius_(radius), height_(height), direction_(direction) {}
    CapsuleCollider(const CapsuleCollider&) = default;

    // Metres, default 0.5; scaled by the larger of the two scale axes across the height. Above 0.
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    // Full height including both rounded ends, metres, default 2; scaled along the direction axis.
    // Above 0; a height below twice the radius makes a ball.
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        ShapeChanged();
    }
    CapsuleDirection direction() const { return direction_; }  // default Y
    void SetDirection(CapsuleDirection d) {
        direction_ = d;
        ShapeChanged();
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace Kestrune::Engine
