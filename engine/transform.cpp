#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

#include "engine/game_object.h"

namespace Kestrune::Engine {

glm::quat EulerDegrees(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

namespace {

float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace

glm::vec3 ToEulerDegrees(const glm::quat& q) {
    // R = Ry * Rx * Rz. Its third column is (sy cx, -sx, cy cx) and its second row is (cx sz, cx cz, -sx),
    // so x comes from m[2][1] and y, z from the rest; at the poles z is folded into y.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// childrenDirty_ is set only here, right before every child is marked (a leaf keeps it: a child
// attached later arrives out of date), and cleared when a child computes its world pose (which
// first brings every ancestor up to date, clearing theirs). So while it is set no descendant has
// been read, and a change above a transform that has been read always reaches it.
void Transform::MarkDirty() {
    ++version_;
    dirty_ = true;
    if (childrenDirty_) return;
    childrenDirty_ = true;
    for (size_t i = 0; i < owner_->childCount(); ++i)
        owner_->child(i)->transform().MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    localScale_ = s;
    MarkDirty();
}

void Transform::RecomputeWorld() const {
    // translate * rotate * scale, written out: the rotation's columns scaled, the position last.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                    glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
    if (const Transform* p = parent_) {
        world_ = p->localToWorldMatrix() * local;
        worldRotationStale_ = true;
        p->childrenDirty_ = false;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldRotationStale_ = false;
    }
    dirty_ = false;
}

// While this transform is up to date neither it nor an ancestor has changed since its matrix was
// made (a change marks it out of date), so the parent's rotation now is the one it had then, and
// the product is the one RecomputeWorld would have made.
void Transform::RecomputeWorldRotation() const {
    worldRotation_ = parent_->rotation() * localRotation_;
    worldRotationStale_ = false;
}

glm::vec3 Transform::PositionBelowOutdatedParent() const {
    // The last column of parent * local, in the very operations of the matrix product (its last
    // column is parent * (localPosition, 1)), so the value is the one the matrix would give; the
    // rotation and scale columns are left for a reader that needs them.
    const glm::mat4& p = parent_->localToWorldMatrix();
    const glm::vec4 column =
        p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3] * 1.0f;
    return glm::vec3(column);
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent(); p != nullptr; p = p->parent())
        s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (const Transform* parentT = parent()) {
        SetLocalPosition(parentT->InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(const glm::quat& q) {
    if (const Transform* parentT = parent()) {
        SetLocalRotation(glm::inverse(parentT->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const glm::vec3& direction, const glm::vec3& up) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f)) return;
    glm::vec3 f = direction / len;
    glm::vec3 u = up;
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f)
        u = glm::vec3(0, 0, 1);  // looking straight up or down
    SetRotation(glm::quatLookAtLH(f, u));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) {
        SetPosition(position() + rotation() * delta);
    } else {
        SetPosition(position() + delta);
    }
}

void Transform::Rotate(const glm::vec3& degrees, Space space) {
    const glm::quat r = EulerDegrees(degrees);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const float len = glm::length(axis);
    if (!(len > 1e-6f)) return;
    const glm::quat r = glm::angleAxis(glm::radians(degrees), axis / len);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    SetForward(target - position(), up);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}

}  // namespace Kestrune::Engine
