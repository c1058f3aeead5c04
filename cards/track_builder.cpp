#include "cards/track_builder.h"

#include "battle/model_parts.h"
#include "engine/world.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::PrimitiveMesh;
using ModelParts::Part;
using ModelParts::Trigger;

namespace {

constexpr glm::vec4 kWhite{1.0f};

glm::vec4 CardColour(CardType t) {
    switch (t) {
        case CardType::PlusN:
            return {0.25f, 0.75f, 0.35f, 1.0f};
        case CardType::xN:
            return {0.95f, 0.75f, 0.15f, 1.0f};
        case CardType::Tnt:
        case CardType::Ufo:
        case CardType::Meteor:
        case CardType::Poison:
            return {0.85f, 0.25f, 0.25f, 1.0f};
        default:
            return {0.3f, 0.55f, 0.95f, 1.0f};
    }
}

}  // namespace

GameObject* BuildTrackObject(Engine::World& world, GameObject* track, const TrackObject& o) {
    const char* name = kTrackObjectKindNames[static_cast<size_t>(o.kind)].data();
    GameObject* go = world.CreateObject(o.id.empty() ? name : o.id, track);
    go->transform().SetLocalPose(o.position, Engine::EulerDegrees(o.rotate), glm::vec3(1.0f));
    switch (o.kind) {
        case TrackObjectKind::Card:
            go->SetTag("Card");
            Part(world, go, "Face", PrimitiveMesh::Cube, {0, 0.6f, 0}, {0.8f, 1.1f, 0.06f},
                 CardColour(o.cardType), {-15, 0, 0});
            Part(world, go, "Frame", PrimitiveMesh::Cube, {0, 0.6f, 0.02f}, {0.9f, 1.2f, 0.04f}, kWhite,
                 {-15, 0, 0});
            Trigger(go, {1.0f, 1.4f, 0.6f}, {0, 0.6f, 0});
            break;
        case TrackObjectKind::Key:
            go->SetTag("Key");
            Part(world, go, "Bow", PrimitiveMesh::Cylinder, {0, 0.9f, 0}, {0.5f, 0.08f, 0.5f},
                 {1.0f, 0.8f, 0.15f, 1.0f}, {90, 0, 0});
            Part(world, go, "Shaft", PrimitiveMesh::Cube, {0, 0.45f, 0}, {0.1f, 0.6f, 0.1f},
                 {1.0f, 0.8f, 0.15f, 1.0f});
            Trigger(go, {0.8f, 1.2f, 0.6f}, {0, 0.6f, 0});
            break;
        default:
            BuildObstacle(world, go, o);
            break;
    }
    return go;
}

}  // namespace Kestrune
