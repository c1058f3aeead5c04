// Camera matrices: the view is the inverse of the camera's pose (scale ignored); the projection is
// left-handed, so nothing in the world has to be mirrored for GL.
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace Kestrune::Engine {

// Builds the camera's matrices and takes a world point through them to screen pixels.
// WorldToScreenPoint chains the view, the projection and the pixel viewport, so it follows the
// same limits as drawing with those matrices.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
    return glm::translate(rotation, -t.position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Limits keep the projection finite: no flat or zero angle, near above 0, and far always
    // beyond near.
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    const float nearZ = std::max(nearClip, 1e-4f);
    const float farZ = std::max(farClip, nearZ * 1.001f);
    return glm::perspectiveLH_NO(fov, aspect > 0.0f ? aspect : 1.0f, nearZ, farZ);
}

glm::ivec4 Camera::PixelViewport(int screenWidth, int screenHeight, const SafeArea& safe) const {
    const glm::vec4 area = safe.Rect({static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
    // Whole pixels: the inset rounds up, so no row of the view lies under the covering view.
    const float bottom = std::ceil(area.y);
    const float w = area.z, h = area.y + area.w - bottom;
    return {static_cast<int>(area.x + viewport.x * w), static_cast<int>(bottom + viewport.y * h),
            static_cast<int>(viewport.z * w), static_cast<int>(viewport.w * h)};
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint, glm::ivec2 screen, const SafeArea& safe) const {
    const glm::ivec4 vp = PixelViewport(screen.x, screen.y, safe);
    const glm::vec2 size(std::max(vp.z, 1), std::max(vp.w, 1));
    const Transform& t = transform();
    return Engine::ScreenPointToRay(screenPoint - glm::vec2(vp.x, vp.y), size, fieldOfView, size.x / size.y,
                                    t.position(), t.rotation(), nearClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight,
                                     const SafeArea& safe) const {
    const glm::ivec4 vp = PixelViewport(screenWidth, screenHeight, safe);
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip =
        ProjectionMatrix(vp.w > 0 ? static_cast<float>(vp.z) / static_cast<float>(vp.w) : 1.0f) * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.z, vp.y + (ndc.y * 0.5f + 0.5f) * vp.w, view.z};
}

}  // namespace Kestrune::Engine
