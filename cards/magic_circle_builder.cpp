#include "cards/magic_circle_builder.h"

#include "battle/ui_controller.h"
#include "cards/magic_circle.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "framework/layers.h"

namespace Kestrune {

using Engine::GameObject;

namespace {

// A flat disc (the cylinder mesh is 1 across and 1 high) of an unlit, see-through colour.
void Disc(Engine::World& world, GameObject* parent, const char* name, float radius, float height, float y,
          const glm::vec4& colour) {
    GameObject* go = world.CreateObject(name, parent);
    go->transform().SetLocalPose({0.0f, y, 0.0f}, glm::quat(1, 0, 0, 0),
                                 {2.0f * radius, height, 2.0f * radius});
    auto material =
        Engine::Material::Create(std::string("MagicCircle/") + name, colour, Engine::BlendMode::Transparent);
    material->lit = false;
    go->AddComponent<Engine::MeshRenderer>(Engine::PrimitiveMesh::Cylinder, material);
}

}  // namespace

MagicCircle* BuildMagicCircle(Engine::World& world, GameObject* parent) {
    GameObject* go = world.CreateObject("MagicCircle", parent);
    go->SetLayer(Layers::Ignore_Raycast);
    auto* circle = go->AddComponent<MagicCircle>();
    circle->layer = Layers::GroundMask;
    auto* volume = go->AddComponent<Engine::SphereCollider>(kMagicCircleRadius);
    volume->SetTrigger(true);
    Disc(world, go, "Ring", kMagicCircleRadius, 0.02f, 0.0f, {1.0f, 0.86f, 0.3f, 0.9f});
    Disc(world, go, "Glow", kMagicCircleRadius * 0.88f, 0.03f, 0.005f, {0.55f, 0.85f, 1.0f, 0.45f});
    Disc(world, go, "Core", kMagicCircleRadius * 0.2f, 0.04f, 0.01f, {1.0f, 0.95f, 0.7f, 0.6f});
    // Built switched on: the circle switches itself off when it wakes (at once, or when the scene
    // being built goes live), after storing itself as MagicCircle::Instance().
    if (UiController* ui = UiController::Instance()) ui->circle = go;
    return circle;
}

}  // namespace Kestrune
