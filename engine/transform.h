// Transform: an object's position, rotation and scale, local to its parent, and the world pose
// derived from them. World: +X right, +Y up, +Z forward, left-handed; Euler angles in degrees
// applied Z, then X, then Y. The world matrix is cached and recomputed only after a change.
// A change marks the subtree below as out of date once: a transform whose children are all still
// out of date (nobody has read them since) does not visit them again, so moving a unit every step
// costs the children nothing until someone reads one.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Kestrune::Engine {

class GameObject;

enum class Space { Self, World };

// Quaternion of Euler angles in degrees, applied Z, then X, then Y.
glm::quat EulerDegrees(const glm::vec3& degrees);
inline glm::quat EulerDegrees(float x, float y, float z) {
    return EulerDegrees({x, y, z});
}
// Euler angles in degrees (each in [0, 360)) that EulerDegrees turns back into q.
glm::vec3 ToEulerDegrees(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }

    // Local pose (relative to the parent; the world pose for a root).
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s);

    // World pose (a root's is its local pose, read without the matrix). The common cases (a root,
    // an up-to-date child) are inline: game code and physics read poses all the time.
    glm::vec3 position() const {
        if (parent_ == nullptr) return localPosition_;
        if (!dirty_) return glm::vec3(world_[3]);
        return PositionBelowOutdatedParent();
    }
    glm::quat rotation() const {
        if (parent_ == nullptr) return localRotation_;
        if (dirty_) RecomputeWorld();
        if (worldRotationStale_) RecomputeWorldRotation();
        return worldRotation_;
    }
    glm::vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    // World scale, exact for unrotated parents, approximate under rotated non-uniform scale.
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Turns the object so that its +Z points along `direction` (world), +Y as close to `up` as possible.
    void SetForward(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    // Rotates by Euler degrees about the object's own axes (Self) or the world axes (World).
    void Rotate(const glm::vec3& degrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns +Z towards the point; a point at the object's own position leaves it unchanged.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;  // rotation and scale

    const glm::mat4& localToWorldMatrix() const {
        if (dirty_) RecomputeWorld();
        return world_;
    }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    // Differs from any value read before whenever this transform or an ancestor has changed since
    // (for caches such as physics). Reading it brings a child's world pose up to date.
    uint32_t version() const {
        // A child out of date may have missed its ancestors' later changes (they stop at a parent
        // whose children are all out of date): bring it up to date, so the next change reaches
        // it. A root sees every change of its own.
        if (dirty_ && parent_ != nullptr) RecomputeWorld();
        return version_;
    }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    // The world matrix from the parent's and the local pose (clears dirty_); the world rotation
    // is left to the first reader, as most matrices (a bullet's each step) are read for points.
    void RecomputeWorld() const;
    void RecomputeWorldRotation() const;
    // position() of a child whose world matrix is out of date.
    glm::vec3 PositionBelowOutdatedParent() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;  // the parent object's transform (GameObject::LinkParent keeps it)
    // Beside the position: moving an object every step (physics, tweens) writes these three.
    uint32_t version_ = 0;
    mutable bool dirty_ = true;
    // Every descendant is out of date (dirty_), so a change need not visit them.
    mutable bool childrenDirty_ = false;
    // worldRotation_ is not yet the one of the current world matrix (see rotation()).
    mutable bool worldRotationStale_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Kestrune::Engine
