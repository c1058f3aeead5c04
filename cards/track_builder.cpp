/*
 * Makes one authored track entry into a game object, placing it first and dressing it by kind
 * second. Cards and keys are finished here, and the rest is handed on to BuildObstacle, which
 * expects an object that already stands at its place.
 */
#include "cards/track_builder.h"

#include "battle/model_parts.h"
#include "battle/runner_builder.h"
#include "engine/world.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::PrimitiveMesh;
using ModelParts::Part;
using ModelParts::Trigger;

GameObject* BuildTrackObject(Engine::World& world, GameObject* track, const TrackObject& o) {
    const char* name = kTrackObjectKindNames[static_cast<size_t>(o.kind)].data();
    // An entry without an id takes the name of its kind, so several such entries can share one
    // name under the track.
    GameObject* go = world.CreateObject(o.id.empty() ? name : o.id, track);
    go->transform().SetLocalPose(o.position, Engine::EulerDegrees(o.rotate), glm::vec3(1.0f));
    switch (o.kind) {
        case TrackObjectKind::Card:
            // The track object is the card object: the runner takes it into the hand as it is.
            MakeCardObject(world, go, o.cardType, o.amount);
            break;
        case TrackObjectKind::Key:
            go->SetTag("Key");
            Part(world, go, "Bow", PrimitiveMesh::Cylinder, {0, 0.9f, 0}, {0.5f, 0.08f, 0.5f},
                 {1.0f, 0.8f, 0.15f, 1.0f}, {90, 0, 0});
            Part(world, go, "Shaft", PrimitiveMesh::Cube, {0, 0.45f, 0}, {0.1f, 0.6f, 0.1f},
                 {1.0f, 0.8f, 0.15f, 1.0f});
            Trigger(go, {0.8f, 1.2f, 0.6f}, {0, 0.6f, 0});
            break;
        // Any kind without its own case lands here, so a new pickup kind needs a case above.
        default:
            BuildObstacle(world, go, o);
            break;
    }
    return go;
}

}  // namespace Kestrune
