// The tween demonstration: its component and the scene that holds it.
#include "framework/tween_demo.h"

#include "engine/game_object.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_builder.h"
#include "framework/simple_tween.h"

namespace Kestrune {

// Builds a small scene in code and plays tweens in it. The registered builder creates the camera,
// light, ground and four shapes, adds a TweenDemo, fills its references and binds the buttons into
// the same component. Start begins the three lasting tweens and connects each button to a member
// function, so the references must be filled before it runs: one that is still empty is skipped
// and not tried again.
void TweenDemo::Start() {
    if (Engine::GameObject* o = idleObject.Get()) SimpleTween::Idle(o->transform());
    if (Engine::GameObject* o = upDownObject.Get()) SimpleTween::UpDown(o->transform(), 0.3f, 0.5f);
    if (Engine::GameObject* o = heartBeatObject.Get()) SimpleTween::HeartBeat(o->transform(), 1.2f, 0.5f);
    // Refs, not `this`: a copy of the demo wires its own buttons to itself.
    Engine::Ref<TweenDemo> self = this;
    // The action comes as a member pointer, so one lambda serves all four buttons. The listener
    // copies `self` and `action`, because the locals of Start are gone by the time a button is
    // clicked.
    const auto wire = [&self](Engine::Ref<Engine::Button>& button, void (TweenDemo::*action)()) {
        if (Engine::Button* b = button.Get()) {
            b->onClick.AddListener([self, action] {
                // Resolved at each click, so a click does nothing once the reference gives null.
                if (TweenDemo* demo = self.Get()) (demo->*action)();
            });
        }
    };
    wire(popInButton, &TweenDemo::PopIn);
    wire(popOutButton, &TweenDemo::PopOut);
    wire(slomoButton, &TweenDemo::Slomo);
    wire(shakeButton, &TweenDemo::Shake);
}

void TweenDemo::PopIn() {
    if (Engine::GameObject* o = popObject.Get()) SimpleTween::PopIn(o->transform(), kPopSeconds);
}

void TweenDemo::PopOut() {
    if (Engine::GameObject* o = popObject.Get()) SimpleTween::PopOut(o->transform(), kPopSeconds);
}

void TweenDemo::Slomo() {
    // Works on the game's time as a whole, so unlike the other three actions it has no reference
    // to check.
    SimpleTween::Slomo(kSlomoScale, kSlomoSeconds);
}

void TweenDemo::Shake() {
    if (Engine::Camera* camera = shakeCamera.Get()) SimpleTween::Shake(*camera);
}

namespace {

// Returns the new object so that the caller can scale it or store it in the demo. `name` is given
// to both the object and its material.
Engine::GameObject* Shape(Engine::World& world, const char* name, Engine::PrimitiveMesh mesh,
                          const glm::vec4& colour, const glm::vec3& position) {
    Engine::GameObject* go = world.CreateObject(name);
    go->transform().SetPosition(position);
    go->AddComponent<Engine::MeshRenderer>(mesh, Engine::Material::Create(name, colour));
    return go;
}

void BuildTweenDemo(Engine::World& world) {
    Engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 3.0f, -12.0f});  // far enough that all four fit a portrait view
    cam->transform().LookAt({0.0f, 1.0f, 0.0f});
    Engine::Camera* camera = cam->AddComponent<Engine::Camera>();

    Engine::GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun->AddComponent<Engine::DirectionalLight>();

    Shape(world, "Ground", Engine::PrimitiveMesh::Plane, {0.45f, 0.70f, 0.38f, 1.0f}, {0.0f, 0.0f, 0.0f})
        ->transform()
        .SetLocalScale({6.0f, 1.0f, 6.0f});
    Engine::GameObject* demoObject = world.CreateObject("Tween demo");
    TweenDemo* demo = demoObject->AddComponent<TweenDemo>();
    demo->shakeCamera = camera;
    // The four shapes stand 2 apart at x = -3, -1, 1 and 3, even about the camera's x of 0.
    demo->idleObject = Shape(world, "Idle cube", Engine::PrimitiveMesh::Cube, {0.90f, 0.22f, 0.20f, 1.0f},
                             {-3.0f, 1.0f, 0.0f});
    demo->upDownObject = Shape(world, "Up-down sphere", Engine::PrimitiveMesh::Sphere,
                               {0.22f, 0.45f, 0.95f, 1.0f}, {-1.0f, 1.0f, 0.0f});
    demo->heartBeatObject = Shape(world, "Heartbeat capsule", Engine::PrimitiveMesh::Capsule,
                                  {0.98f, 0.80f, 0.20f, 1.0f}, {1.0f, 1.0f, 0.0f});
    demo->popObject =
        Shape(world, "Pop cone", Engine::PrimitiveMesh::Cone, {1.0f, 0.55f, 0.15f, 1.0f}, {3.0f, 1.0f, 0.0f});

    Engine::UiBuilder ui = Engine::UiBuilder::Canvas(world, "Tween demo UI");
    // The anchors span the full width of the canvas, so the width of 0 adds nothing to it and 140
    // is the height.
    ui.Label("Title", "Simple tweens", 64).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 140);
    ui.Node("Buttons")
        .Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(0, 200)
        .Children([&](Engine::UiBuilder& row) {
            // Positions 260 apart and widths of 240 leave gaps of 20; the row reaches from -510 to
            // 510.
            row.Button("PopIn", "Pop in").At(-390, 100).Size(240, 120).Bind(demo->popInButton);
            row.Button("PopOut", "Pop out").At(-130, 100).Size(240, 120).Bind(demo->popOutButton);
            row.Button("Slomo", "Slow motion").At(130, 100).Size(240, 120).Bind(demo->slomoButton);
            row.Button("Shake", "Shake").At(390, 100).Size(240, 120).Bind(demo->shakeButton);
        });
}

}  // namespace

void RegisterTweenDemoScene(Engine::World& world) {
    // Captures nothing: the builder asks for the current world when it runs, and does not hold on
    // to the `world` passed here.
    world.scenes().Register(std::string(TweenDemo::kSceneName),
                            [](Engine::Scene&) { BuildTweenDemo(*Engine::World::Current()); });
}

}  // namespace Kestrune
