// ScreenPointToRay: the camera helper of ray.h.
#include "engine/physics/ray.h"

#include <cmath>

#include "platform/log.h"

namespace Kestrune::Engine {

Ray ScreenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize, float fieldOfView,
                     float aspect, const glm::vec3& position, const glm::quat& rotation, float nearClip) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f) || !(fieldOfView > 0.0f && fieldOfView < 180.0f) ||
        !(aspect > 0.0f) || !std::isfinite(aspect) || !std::isfinite(screenPoint.x) ||
        !std::isfinite(screenPoint.y)) {
        Platform::Log::Error(
            "ScreenPointToRay: screen {}x{} px, field of view {} degrees, aspect {}, point ({}, {}): "
            "the screen needs a positive size, the field of view 0 to 180 degrees and the aspect "
            "above 0; giving the camera's forward ray",
            screenSize.x, screenSize.y, fieldOfView, aspect, screenPoint.x, screenPoint.y);
        return {position, forward};
    }
    // Normalised device coordinates in [-1, 1], then the camera-space direction on the plane z = 1.
    const float ndcX = 2.0f * screenPoint.x / screenSize.x - 1.0f;
    const float ndcY = 2.0f * screenPoint.y / screenSize.y - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f);
    // A point at nearClip depth on that line; the direction is the line's, unit length.
    const glm::vec3 direction = glm::normalize(rotation * local);
    return {position + rotation * (local * nearClip), direction};
}

}  // namespace Kestrune::Engine
