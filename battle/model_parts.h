// Small helpers for models built in code from primitive parts: a coloured part and a trigger box.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

namespace Kestrune::ModelParts {

// Position and scale are relative to `parent` and `euler` is in degrees, with no rotation by
// default. The returned object can itself be passed as the parent of further parts.
inline Engine::GameObject* Part(Engine::World& world, Engine::GameObject* parent, const char* name,
                                Engine::PrimitiveMesh mesh, glm::vec3 position, glm::vec3 scale,
                                glm::vec4 color, glm::vec3 euler = glm::vec3(0.0f)) {
    Engine::GameObject* go = world.CreateObject(name, parent);
    go->transform().SetLocalPose(position, Engine::EulerDegrees(euler), scale);
    go->AddComponent<Engine::MeshRenderer>(mesh)->SetColor(color);
    return go;
}

// With the default centre the box sits on the object's own origin. Being a trigger, it reports
// overlaps but does not block bodies.
inline Engine::BoxCollider* Trigger(Engine::GameObject* go, glm::vec3 size,
                                    glm::vec3 center = glm::vec3(0.0f)) {
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetTrigger(true);
    return box;
}

}  // namespace Kestrune::ModelParts
