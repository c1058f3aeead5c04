#include "battle/level_builder.h"

#include "battle/camera_controller.h"
#include "battle/castle_manager.h"
#include "battle/level.h"
#include "battle/save_boss_data.h"
#include "battle/unit_templates.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::PrimitiveMesh;

namespace {

constexpr float kCastleDistance = 32.0f;  // world units from the end marker to the castle
constexpr glm::vec4 kWhite{1.0f};
constexpr float kPlaneSize = 10.0f;  // the shared plane mesh is 10 x 10 world units

GameObject* Part(Engine::World& world, GameObject* parent, const char* name, PrimitiveMesh mesh,
                 glm::vec3 position, glm::vec3 scale, glm::vec4 color, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* go = world.CreateObject(name, parent);
    go->transform().SetLocalPose(position, Engine::EulerDegrees(euler), scale);
    go->AddComponent<Engine::MeshRenderer>(mesh)->SetColor(color);
    return go;
}

void Trigger(GameObject* go, glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetTrigger(true);
}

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

// The look of one track object; its behaviour is added by the run's components.
GameObject* TrackObjectFor(Engine::World& world, GameObject* track, const TrackObject& o) {
    const char* name = kTrackObjectKindNames[static_cast<size_t>(o.kind)].data();
    GameObject* go = world.CreateObject(o.id.empty() ? name : o.id, track);
    go->transform().SetLocalPose(o.position, Engine::EulerDegrees(o.rotate), glm::vec3(1.0f));
    const glm::vec4 steel{0.62f, 0.65f, 0.7f, 1.0f}, wood{0.55f, 0.36f, 0.2f, 1.0f};
    switch (o.kind) {
        case TrackObjectKind::Card:
            go->SetTag("Card");
            Part(world, go, "Face", PrimitiveMesh::Cube, {0, 0.6f, 0}, {0.8f, 1.1f, 0.06f},
                 CardColour(o.cardType), {-15, 0, 0});
            Part(world, go, "Frame", PrimitiveMesh::Cube, {0, 0.6f, 0.02f}, {0.9f, 1.2f, 0.04f}, kWhite,
                 {-15, 0, 0});
            Trigger(go, {1.0f, 1.4f, 0.6f}, {0, 0.6f, 0});
            break;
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
        case TrackObjectKind::Key:
            go->SetTag("Key");
            Part(world, go, "Bow", PrimitiveMesh::Cylinder, {0, 0.9f, 0}, {0.5f, 0.08f, 0.5f},
                 {1.0f, 0.8f, 0.15f, 1.0f}, {90, 0, 0});
            Part(world, go, "Shaft", PrimitiveMesh::Cube, {0, 0.45f, 0}, {0.1f, 0.6f, 0.1f},
                 {1.0f, 0.8f, 0.15f, 1.0f});
            Trigger(go, {0.8f, 1.2f, 0.6f}, {0, 0.6f, 0});
            break;
    }
    return go;
}

}  // namespace

Level* BuildLevel(Engine::World& world, const LevelData& data, GameObject* parent) {
    GameObject* root = world.CreateObject(data.name, parent);
    Level* level = root->AddComponent<Level>();
    level->skyBox = data.skyBox;
    level->castle = data.castle;
    const float L = data.track.length;

    // Ground and road.
    const float groundLength = L + kCastleDistance + 40.0f;
    Part(world, root, "Ground", PrimitiveMesh::Plane, {0, 0, groundLength * 0.5f - 20.0f},
         {60.0f / kPlaneSize, 1.0f, groundLength / kPlaneSize}, data.track.groundColor);
    Part(world, root, "Road", PrimitiveMesh::Plane, {0, 0.01f, L * 0.5f},
         {data.track.border * 2.0f / kPlaneSize, 1.0f, L / kPlaneSize}, data.track.roadColor);
    GameObject* end = Part(world, root, "End", PrimitiveMesh::Cube, {0, 0.03f, L},
                           {data.track.border * 2.0f, 0.05f, 0.6f}, kWhite);
    end->SetTag("End");
    Trigger(end, {data.track.border * 2.0f, 3.0f, 0.6f}, {0, 1.5f, 0});
    level->endObj = end;

    GameObject* track = world.CreateObject("Track", root);
    for (const TrackObject& o : data.objects)
        TrackObjectFor(world, track, o);

    // The battlefield: the record of placed units, with the castles and kings beside it.
    GameObject* field = world.CreateObject("Battlefield", root);
    auto* record = world.CreateObject("SaveBossData", field)->AddComponent<SaveBossData>();
    record->bossData = data.bossData;
    level->saveBossData = record;
    auto* castles = world.CreateObject("CastleManager", field)->AddComponent<CastleManager>();
    for (size_t i = 0; i < kCastleNames.size(); ++i) {
        const auto kind = static_cast<CastleKind>(i);
        GameObject* castleTpl = world.FindTemplate(CastleTemplateName(kind));
        GameObject* kingTpl = world.FindTemplate(KingTemplateName(kind));
        GameObject* castle = castleTpl ? world.Instantiate(*castleTpl, &castles->gameObject()) : nullptr;
        GameObject* king = kingTpl ? world.Instantiate(*kingTpl, &castles->gameObject()) : nullptr;
        if (castle) {
            castle->transform().SetLocalPosition({0, 0, L + kCastleDistance});
            castle->SetActive(false);
        }
        if (king) {
            king->transform().SetLocalPose({0, 0, L + kCastleDistance - 6.0f},
                                           Engine::EulerDegrees(0, 180, 0), glm::vec3(1.0f));
            king->SetActive(false);
        }
        castles->listCastle.emplace_back(castle);
        castles->listModelKing.emplace_back(king);
    }
    level->doorCastle =
        Part(world, field, "CastleDoor", PrimitiveMesh::Cube, {0, 1.6f, L + kCastleDistance - 3.2f},
             {2.4f, 3.2f, 0.3f}, {0.45f, 0.28f, 0.15f, 1.0f});
    GameObject* blast = world.CreateObject("Explosion", field);
    blast->transform().SetLocalPosition({0, 4.0f, L + kCastleDistance});
    auto* burst = blast->AddComponent<Engine::ParticleBurst>();
    burst->playOnAwake = false;
    burst->count = 60;
    burst->speed = 8.0f;
    burst->size = 0.6f;
    level->explosion = burst;

    // Camera behind the start line, light from above and behind.
    GameObject* cam = world.CreateObject("Main Camera", root);
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 7.0f, -8.0f});
    cam->transform().LookAt({0, 0, 14.0f});
    auto* camera = cam->AddComponent<Engine::Camera>();
    cam->AddComponent<CameraController>()->cam = camera;  // its target, the runner, comes with the run
    GameObject* sun = world.CreateObject("Sun", root);
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Engine::DirectionalLight>();
    return level;
}

}  // namespace Kestrune
