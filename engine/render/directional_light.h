// The directional light (the sun) and the scene's ambient light. The first enabled one lights the frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/render/render_registry.h"
#include "engine/transform.h"

namespace Kestrune::Engine {

// The sun: parallel light along its object's +Z, plus the ambient light of the scene.
class DirectionalLight : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.42f, 0.45f, 0.52f};  // added to every lit surface

    // Where the light travels (world, unit length).
    glm::vec3 direction() const { return glm::normalize(transform().forward()); }

    void OnEnable() override { RenderRegistry::Enable(this, slot_); }
    void OnDisable() override { RenderRegistry::Disable(this, slot_); }
    RegistrySlot& registrySlot() { return slot_; }

private:
    RegistrySlot slot_;
};

}  // namespace Kestrune::Engine
