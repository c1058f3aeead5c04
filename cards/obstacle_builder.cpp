#include "battle/model_parts.h"
#include "cards/track_builder.h"
#include "engine/world.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::PrimitiveMesh;
using ModelParts::Part;
using ModelParts::Trigger;

void BuildObstacle(Engine::World& world, GameObject* go, const TrackObject& o) {
    const glm::vec4 steel{0.62f, 0.65f, 0.7f, 1.0f}, wood{0.55f, 0.36f, 0.2f, 1.0f}, kWhite{1.0f};
    switch (o.kind) {
        case TrackObjectKind::Gate: {
            const bool plus = o.gateType == GateType::PlusCard;
            const glm::vec4 colour =
                plus ? glm::vec4(0.2f, 0.8f, 0.3f, 0.55f) : glm::vec4(0.9f, 0.2f, 0.2f, 0.55f);
            Part(world, go, "PostLeft", PrimitiveMesh::Cube, {-1.1f, 1.2f, 0}, {0.15f, 2.4f, 0.15f}, kWhite);
            Part(world, go, "PostRight", PrimitiveMesh::Cube, {1.1f, 1.2f, 0}, {0.15f, 2.4f, 0.15f}, kWhite);
            Part(world, go, "Veil", PrimitiveMesh::Cube, {0, 1.2f, 0}, {2.1f, 2.3f, 0.05f}, colour);
            Trigger(go, {2.2f, 2.4f, 0.4f}, {0, 1.2f, 0});
            break;
        }
        case TrackObjectKind::Thief:
            Part(world, go, "Body", PrimitiveMesh::Cone, {0, 0.7f, 0}, {0.9f, 1.4f, 0.9f},
                 {0.25f, 0.2f, 0.3f, 1.0f});
            Trigger(go, {1.0f, 1.4f, 1.0f}, {0, 0.7f, 0});
            break;
        case TrackObjectKind::Axe: {
            Part(world, go, "Post", PrimitiveMesh::Cylinder, {0, 2.0f, 0}, {0.2f, 4.0f, 0.2f}, wood);
            GameObject* axe =
                Part(world, go, "Axe", PrimitiveMesh::Cube, {0, 0.9f, 0}, {1.4f, 0.6f, 0.1f}, steel);
            Trigger(axe, {1.4f, 0.6f, 0.5f});
            break;
        }
        case TrackObjectKind::Saw:
            Part(world, go, "Blade", PrimitiveMesh::Cylinder, {0, 0.6f, 0}, {1.2f, 0.08f, 1.2f}, steel,
                 {0, 0, 90});
            Trigger(go, {0.3f, 1.2f, 1.2f}, {0, 0.6f, 0});
            break;
        case TrackObjectKind::Trap: {
            const glm::vec4 colours[] = {{0.6f, 0.45f, 0.3f, 1.0f}, steel, wood, {0.5f, 0.5f, 0.55f, 1.0f}};
            const auto t = static_cast<size_t>(o.typeTrap);
            if (o.typeTrap == TypeTrap::Spike) {
                for (int i = -1; i <= 1; ++i) {
                    Part(world, go, "Spike", PrimitiveMesh::Cone, {0.5f * static_cast<float>(i), 0.4f, 0},
                         {0.4f, 0.8f, 0.4f}, colours[t]);
                }
            } else {
                const glm::vec3 size =
                    o.typeTrap == TypeTrap::Door ? glm::vec3(2.2f, 2.2f, 0.2f) : glm::vec3(1.0f);
                Part(world, go, "Block", PrimitiveMesh::Cube, {0, size.y * 0.5f, 0}, size, colours[t]);
            }
            Trigger(go, {1.4f, 1.4f, 1.0f}, {0, 0.7f, 0});
            break;
        }
        case TrackObjectKind::Ball:
            Part(world, go, "Ball", PrimitiveMesh::Sphere, {0, 0.6f, 0}, glm::vec3(1.2f),
                 {0.85f, 0.3f, 0.6f, 1.0f});
            go->AddComponent<Engine::SphereCollider>()->SetTrigger(true);
            break;
        case TrackObjectKind::Hand:
            Part(world, go, "Hand", PrimitiveMesh::Capsule, {0, 1.5f, 0}, {0.8f, 1.2f, 0.8f},
                 {0.95f, 0.8f, 0.65f, 1.0f});
            Trigger(go, {1.0f, 3.0f, 1.0f}, {0, 1.5f, 0});
            break;
        case TrackObjectKind::DoorButton:
            Part(world, go, "Button", PrimitiveMesh::Cylinder, {0, 0.05f, 0}, {0.8f, 0.1f, 0.8f},
                 {0.9f, 0.15f, 0.15f, 1.0f});
            Trigger(go, {0.9f, 0.5f, 0.9f});
            break;
        default:
            break;
    }
}

}  // namespace Kestrune
