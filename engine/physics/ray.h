// Rays and ray-cast results, and the camera helper that turns a screen point into a world ray.
// Screen: pixels, origin at the bottom-left, y up. The camera looks along its +Z (left-handed).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Kestrune::Engine {

class Collider;

// Every layer (bit n for layer n).
inline constexpr uint32_t kAllLayers = 0xffffffffu;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when made by ScreenPointToRay
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;  // valid until the end of the frame (destruction is deferred)
    glm::vec3 point{0.0f};         // world position of the hit
    glm::vec3 normal{0.0f};        // surface normal there, unit length
    float distance = 0.0f;         // metres from the ray's origin
};

// The world ray through `screenPoint` (pixels) of a screen `screenSize` pixels large, for a
// camera at `position` turned by `rotation` with a vertical field of view of `fieldOfView`
// degrees and `aspect` = width / height. The ray starts `nearClip` metres in front of the camera
// (default 0: at the camera). Bad camera values log one error and give the camera's forward ray.
Ray ScreenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize, float fieldOfView,
                     float aspect, const glm::vec3& position, const glm::quat& rotation,
                     float nearClip = 0.0f);

}  // namespace Kestrune::Engine
