/*
 * Lays a level out along the z axis: the start line at 0, the end marker at the track's length L,
 * the castle 32 further on. BuildLevel creates the root with its Level, fills in the track and the
 * battlefield, then adds the camera, the runner and the sun. The Level's references are set on the
 * way. Units are only recorded and castles stay hidden, so the result needs Level::Init before it
 * can be played.
 */
#include "battle/level_builder.h"

#include "battle/camera_controller.h"
#include "battle/castle_manager.h"
#include "battle/level.h"
#include "battle/model_parts.h"
#include "battle/runner_builder.h"
#include "battle/save_boss_data.h"
#include "battle/unit_templates.h"
#include "cards/track_builder.h"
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
using ModelParts::Part;
using ModelParts::Trigger;

namespace {

constexpr float kCastleDistance = 32.0f;  // world units from the end marker to the castle
constexpr glm::vec4 kWhite{1.0f};
constexpr float kPlaneSize = 10.0f;  // the shared plane mesh is 10 x 10 world units

}  // namespace

Level* BuildLevel(Engine::World& world, const LevelData& data, GameObject* parent) {
    GameObject* root = world.CreateObject(data.name, parent);
    Level* level = root->AddComponent<Level>();
    level->skyBox = data.skyBox;
    level->castle = data.castle;
    const float L = data.track.length;

    // Ground and road.
    const float groundLength = L + kCastleDistance + 40.0f;
    // The ground reaches from 20 units before the start line to 52 past the end marker. For L =
    // 100 it is 172 long with its centre at 66, so it runs from -20 to 152. The plane mesh is 10
    // units wide, hence the division in the scale.
    Part(world, root, "Ground", PrimitiveMesh::Plane, {0, 0, groundLength * 0.5f - 20.0f},
         {60.0f / kPlaneSize, 1.0f, groundLength / kPlaneSize}, data.track.groundColor);
    // Raised by 0.01, because two surfaces at the same height would flicker against each other. A
    // border of 3.5 gives a road 7 units wide.
    Part(world, root, "Road", PrimitiveMesh::Plane, {0, 0.01f, L * 0.5f},
         {data.track.border * 2.0f / kPlaneSize, 1.0f, L / kPlaneSize}, data.track.roadColor);
    GameObject* end = Part(world, root, "End", PrimitiveMesh::Cube, {0, 0.03f, L},
                           {data.track.border * 2.0f, 0.05f, 0.6f}, kWhite);
    end->SetTag("End");
    Trigger(end, {data.track.border * 2.0f, 3.0f, 0.6f}, {0, 1.5f, 0});
    level->endObj = end;

    GameObject* track = world.CreateObject("Track", root);
    for (const TrackObject& o : data.objects)
        BuildTrackObject(world, track, o);
    // Linking waits until the track objects are built, because a button may be listed before the
    // doors it opens.
    LinkDoorButtons(track, data.objects);

    // The battlefield: the record of placed units, with the castles and kings beside it.
    GameObject* field = world.CreateObject("Battlefield", root);
    // The record must sit under the battlefield object, next to the CastleManager: Level::Init
    // goes up to the parent to find the castles.
    auto* record = world.CreateObject("SaveBossData", field)->AddComponent<SaveBossData>();
    record->bossData = data.bossData;
    level->saveBossData = record;
    auto* castles = world.CreateObject("CastleManager", field)->AddComponent<CastleManager>();
    // Adds one entry per castle kind in the order of the enumeration, even when a template is not
    // found. Skipping an entry would shift the later ones, and Level::Init would show the wrong
    // castle.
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
            // The king stands 6 units in front of the castle, turned half way round.
            king->transform().SetLocalPose({0, 0, L + kCastleDistance - 6.0f},
                                           Engine::EulerDegrees(0, 180, 0), glm::vec3(1.0f));
            king->SetActive(false);
        }
        castles->listCastle.emplace_back(castle);
        castles->listModelKing.emplace_back(king);
    }
    // Stands between the king and the castle, 3.2 units in front of the latter. Its centre is at
    // half its height of 3.2, so its foot is on the ground.
    level->doorCastle =
        Part(world, field, "CastleDoor", PrimitiveMesh::Cube, {0, 1.6f, L + kCastleDistance - 3.2f},
             {2.4f, 3.2f, 0.3f}, {0.45f, 0.28f, 0.15f, 1.0f});
    GameObject* blast = world.CreateObject("Explosion", field);
    blast->transform().SetLocalPosition({0, 4.0f, L + kCastleDistance});
    auto* burst = blast->AddComponent<Engine::ParticleBurst>();
    // Off because the burst belongs to the win, not to the loading of the level.
    burst->playOnAwake = false;
    burst->count = 60;
    burst->speed = 8.0f;
    burst->size = 0.6f;
    level->explosion = burst;

    // Camera behind the start line, light from above and behind.
    GameObject* cam = world.CreateObject("Main Camera", root);
    cam->SetTag("MainCamera");
    // Looks from height 7 to a point 22 units ahead on the ground, which tilts the view down by
    // about 18 degrees.
    cam->transform().SetPosition({0, 7.0f, -8.0f});
    cam->transform().LookAt({0, 0, 14.0f});
    auto* camera = cam->AddComponent<Engine::Camera>();
    cam->AddComponent<CameraController>()->cam = camera;  // its target, the runner, comes with the run
    // Comes after the camera because the runner's builder is given the camera object.
    BuildRunner(world, root, cam, data);
    GameObject* sun = world.CreateObject("Sun", root);
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Engine::DirectionalLight>();
    return level;
}

}  // namespace Kestrune
