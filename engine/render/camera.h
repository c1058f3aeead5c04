// The camera component. It looks along its object's +Z (left-handed world, +Y up);
// its projection converts to the GL convention at the last moment. The background is a solid
// colour or a vertical sky gradient.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/physics/ray.h"
#include "engine/render/render_registry.h"
#include "engine/safe_area.h"

namespace Kestrune::Engine {

// The sky: a vertical gradient from the top of the screen to its bottom.
struct SkyGradient {
    glm::vec4 top{0.36f, 0.62f, 0.92f, 1.0f};
    glm::vec4 bottom{0.86f, 0.93f, 0.98f, 1.0f};
};

enum class CameraClear { SolidColor, Sky };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // degrees, vertical, default 60
    float nearClip = 0.3f;      // world units, default 0.3
    float farClip = 1000.0f;    // world units, default 1000
    float depth = 0.0f;         // the enabled camera of highest depth draws the frame
    CameraClear clear = CameraClear::Sky;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    SkyGradient sky;
    // Part of the screen's safe area drawn into (engine/safe_area.h): x, y of the bottom-left
    // corner and width, height, 0..1 of the safe area (the whole screen when nothing covers it).
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};

    // World to camera (left-handed, the camera looking along +Z).
    glm::mat4 ViewMatrix() const;
    // Camera to clip space (GL conventions, depth -1..1) for a viewport of that width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The viewport in pixels (x, y, width, height) for a screen of that size and safe area.
    glm::ivec4 PixelViewport(int screenWidth, int screenHeight, const SafeArea& safe = {}) const;
    // Screen pixel (origin bottom-left) of a world point, and its distance along the view (z);
    // z < 0 means behind the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight,
                                 const SafeArea& safe = {}) const;
    // The world ray through a screen pixel, the inverse of WorldToScreenPoint: it starts on the
    // near plane and goes through the point's place in the viewport (a point outside the viewport
    // gives a ray outside the view).
    Ray ScreenPointToRay(glm::vec2 screenPoint, glm::ivec2 screen, const SafeArea& safe = {}) const;
    // The same for the screen the registry's last frame was drawn to, with its safe area.
    Ray ScreenPointToRay(glm::vec2 screenPoint, const RenderRegistry& registry) const {
        return ScreenPointToRay(screenPoint, registry.screenSize(), registry.safeArea());
    }

    void OnEnable() override { RenderRegistry::Enable(this, slot_); }
    void OnDisable() override { RenderRegistry::Disable(this, slot_); }
    RegistrySlot& registrySlot() { return slot_; }

private:
    RegistrySlot slot_;
};

}  // namespace Kestrune::Engine
