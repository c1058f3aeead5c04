// The renderer on a battle-sized scene: n units of six primitive parts each, 300 sprites and 200
// world labels at 540 x 960, drawn with the GL ES renderer into its offscreen target (SDL's
// offscreen driver when there is no display). Each iteration moves every unit, collects the frame,
// draws it and waits for the GL to finish, so the time is the whole cost of a frame's render.
// BM_CollectFrame is the CPU part alone. BM_RenderBattle draws a fight of the shipped unit models,
// n a side, with the crowd's levels of detail (BM_RenderBattleFull: every unit at full detail).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/render/render_frame.h"
#include "engine/world.h"
#include "player/crowd_battle.h"
#include "player/gl_api.h"
#include "player/gl_renderer.h"
#include "player/gl_window.h"

namespace {

using namespace Kestrune;
using namespace Kestrune::Engine;
using Player::GlWindow;

// Builds one synthetic battle scene and times it along two paths: through a live GL context, or
// only as far as a filled RenderFrame. Both take the unit count from the benchmark argument and
// use the size below as the view size, so their figures describe the same picture. The drawing
// path needs the window's context before the renderer's Init and keeps it until after Shutdown. If
// either start-up step fails, the benchmark is reported as skipped. Units move between frames only
// in the drawing path; the other collects a still scene again and again.
constexpr int kWidth = 540, kHeight = 960;

// Units in rows along the track (+Z), each a body, head, two arms, a weapon and a hat, in one of
// four team colours.
void BuildScene(World& world, int units) {
    GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({0.0f, 14.0f, -14.0f});
    cam->transform().LookAt({0.0f, 0.0f, 16.0f});
    cam->AddComponent<Camera>();
    world.CreateObject("Sun")->AddComponent<DirectionalLight>()->transform().SetEulerAngles({50, 30, 0});
    world.CreateObject("Ground")
        ->AddComponent<MeshRenderer>(PrimitiveMesh::Plane, Material::Create("Ground", {0.4f, 0.7f, 0.4f, 1}))
        ->transform()
        .SetLocalScale({3, 1, 6});

    const std::array<glm::vec4, 4> teams = {glm::vec4(0.9f, 0.2f, 0.2f, 1), glm::vec4(0.2f, 0.4f, 0.9f, 1),
                                            glm::vec4(0.9f, 0.8f, 0.2f, 1), glm::vec4(0.5f, 0.3f, 0.8f, 1)};
    std::array<MaterialPtr, 4> bodies;
    for (size_t i = 0; i < teams.size(); ++i)
        bodies[i] = Material::Create("Team", teams[i]);
    const MaterialPtr skin = Material::Create("Skin", {1.0f, 0.8f, 0.65f, 1});
    const MaterialPtr steel = Material::Create("Steel", {0.7f, 0.7f, 0.75f, 1});
    struct Part {
        PrimitiveMesh mesh;
        glm::vec3 position, scale;
        int material;  // -1: team colour, 0 skin, 1 steel
    };
    const std::array<Part, 6> parts = {
        Part{PrimitiveMesh::Capsule, {0, 0.8f, 0}, {0.5f, 0.4f, 0.4f}, -1},
        Part{PrimitiveMesh::Sphere, {0, 1.45f, 0}, {0.35f, 0.35f, 0.35f}, 0},
        Part{PrimitiveMesh::Cube, {-0.32f, 0.85f, 0}, {0.12f, 0.45f, 0.12f}, 0},
        Part{PrimitiveMesh::Cube, {0.32f, 0.85f, 0}, {0.12f, 0.45f, 0.12f}, 0},
        Part{PrimitiveMesh::Cylinder, {0.42f, 0.9f, 0.2f}, {0.06f, 0.6f, 0.06f}, 1},
        Part{PrimitiveMesh::Cone, {0, 1.75f, 0}, {0.3f, 0.3f, 0.3f}, -1}};
    const int perRow = 40;
    for (int i = 0; i < units; ++i) {
        GameObject* unit = world.CreateObject("Unit");
        unit->transform().SetPosition({(static_cast<float>(i % perRow) - perRow / 2.0f) * 0.7f, 0.0f,
                                       static_cast<float>(i / perRow) * 0.7f});
        for (const Part& p : parts) {
            GameObject* part = world.CreateObject("Part", unit);
            part->transform().SetLocalPose(p.position, glm::quat(1, 0, 0, 0), p.scale);
            const MaterialPtr& m = p.material < 0    ? bodies[static_cast<size_t>(i) % 4]
                                   : p.material == 0 ? skin
                                                     : steel;
            part->AddComponent<MeshRenderer>(p.mesh, m);
        }
    }
    const AtlasRegion dot = world.Get<RenderAssets>().particleImage();
    for (int i = 0; i < 300; ++i) {
        GameObject* s = world.CreateObject("Sprite");
        s->transform().SetPosition(
            {static_cast<float>(i % 30) - 15.0f, 2.5f, static_cast<float>(i / 30) * 3.0f});
        auto* sprite = s->AddComponent<SpriteRenderer>();
        sprite->image = dot;
        sprite->faceCamera = true;
        sprite->sortingOrder = i % 3;
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* l = world.CreateObject("Label");
        l->transform().SetPosition(
            {static_cast<float>(i % 20) * 1.4f - 14.0f, 2.2f, static_cast<float>(i / 20) * 3.5f});
        auto* text = l->AddComponent<WorldText>();
        text->text = std::to_string(100 + i);
        text->size = 0.4f;
    }
}

void BM_RenderFrame(benchmark::State& state) {
    GlWindow window;
    if (!window.Open("bench", kWidth, kHeight)) {
        state.SkipWithError((std::string("no GL ES 3.0 context: ") + SDL_GetError()).c_str());
        return;
    }
    World world;
    world.Get<RenderAssets>().LoadFont(KESTRUNE_CONTENT_DIR);
    const int units = static_cast<int>(state.range(0));
    BuildScene(world, units);
    std::vector<GameObject*> roots;
    for (GameObject* go : world.scenes().active().rootObjects()) {
        if (go->name() == "Unit") roots.push_back(go);
    }
    Player::GlRenderer renderer;
    if (!renderer.Init()) {
        state.SkipWithError("renderer did not start");
        return;
    }
    renderer.Render(world, kWidth, kHeight);  // uploads the atlas and warms the shaders
    Player::gl.Finish();
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.05f;
        for (size_t i = 0; i < roots.size(); ++i) {
            glm::vec3 p = roots[i]->transform().localPosition();
            p.y = 0.05f * std::sin(phase + static_cast<float>(i));
            roots[i]->transform().SetLocalPosition(p);
        }
        renderer.Render(world, kWidth, kHeight);
        Player::gl.Finish();
    }
    double triangles = 0.0;
    for (const MeshBatch& b : renderer.lastFrame().opaque) {
        triangles +=
            static_cast<double>(b.count) * static_cast<double>(SharedMesh(b.mesh, b.lod).indices.size() / 3);
    }
    state.counters["draw_calls"] = static_cast<double>(renderer.drawCalls());
    state.counters["mesh_triangles"] = triangles;
    state.counters["instances"] = static_cast<double>(renderer.lastFrame().instances.size());
    state.counters["quad_vertices"] = static_cast<double>(renderer.lastFrame().worldVertices.size());
    renderer.Shutdown();
}
BENCHMARK(BM_RenderFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fight of n units a side (player/crowd_battle.h) after 1 s of combat; each iteration runs one
// more frame of the fight untimed, then collects, draws and waits for the GL, timed. Counters:
// the figures at each level (full, coarse, picture), draw calls and instances.
void RenderBattle(benchmark::State& state, bool crowdLevels) {
    GlWindow window;
    if (!window.Open("bench", kWidth, kHeight)) {
        state.SkipWithError((std::string("no GL ES 3.0 context: ") + SDL_GetError()).c_str());
        return;
    }
    Player::CrowdBattle battle(static_cast<int>(state.range(0)), 50);
    Player::GlRenderer renderer;
    if (!renderer.Init()) {
        state.SkipWithError("renderer did not start");
        return;
    }
    renderer.builder().crowdLevels = crowdLevels;
    renderer.Render(battle.world(), kWidth, kHeight);  // the atlases and the pictures of the poses seen
    Player::gl.Finish();
    double collect = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.Step();
        state.ResumeTiming();
        renderer.Render(battle.world(), kWidth, kHeight);
        Player::gl.Finish();
        collect += renderer.collectSeconds();
    }
    state.counters["collect_ms"] = 1e3 * collect / static_cast<double>(state.iterations());
    const RenderFrame& f = renderer.lastFrame();
    state.counters["full"] = static_cast<double>(f.crowdFigures[0]);
    state.counters["coarse"] = static_cast<double>(f.crowdFigures[1]);
    state.counters["pictures"] = static_cast<double>(f.crowdFigures[2]);
    state.counters["draw_calls"] = static_cast<double>(renderer.drawCalls());
    state.counters["instances"] = static_cast<double>(renderer.instancesDrawn());
    state.counters["alive"] = static_cast<double>(battle.alive());
    renderer.Shutdown();
}

void BM_RenderBattle(benchmark::State& state) {
    RenderBattle(state, true);
}
BENCHMARK(BM_RenderBattle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderBattleFull(benchmark::State& state) {
    RenderBattle(state, false);
}
BENCHMARK(BM_RenderBattleFull)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone (no GL): collecting the same scene into batches, sorted quads and UI.
void BM_CollectFrame(benchmark::State& state) {
    World world;
    world.Get<RenderAssets>().LoadFont(KESTRUNE_CONTENT_DIR);
    BuildScene(world, static_cast<int>(state.range(0)));
    RenderFrameBuilder builder;
    // Builder and frame live outside the loop, so each iteration fills the same frame object again
    // instead of a new one.
    RenderFrame frame;
    for (auto _ : state) {
        builder.Build(world, kWidth, kHeight, frame);
        benchmark::DoNotOptimize(frame.instances.data());
    }
    state.counters["batches"] = static_cast<double>(frame.opaque.size());
    state.counters["instances"] = static_cast<double>(frame.instances.size());
}
BENCHMARK(BM_CollectFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
