// The test scene's objects and the three small behaviours that keep it moving.
#include "player/test_scene.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/render/painter.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/ui_gallery.h"
#include "platform/services.h"
#include "platform/toast.h"
#include "player/player_options.h"

namespace Kestrune::Player {

namespace {

using namespace Engine;

// Turns its object about Y.
class Spin : public Component {
public:
    // Degrees, not radians: the default 45 makes a full turn in 8 seconds.
    float degreesPerSecond = 45.0f;
    void Update() override {
        // Scaling by the frame time keeps the speed the same at any frame rate, and turning in
        // world space keeps the axis upright even if the object is tilted.
        transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f}, Space::World);
    }
};

// Moves its object round a circle in the XZ plane (the trail follows).
class Orbit : public Component {
public:
    glm::vec3 centre{0.0f};
    float radius = 1.0f;
    // At 0.35 a lap takes about 2.9 seconds.
    float turnsPerSecond = 0.35f;
    void Update() override {
        // The angle comes from the total time rather than a running sum, so rounding errors do not
        // build up and the position follows from the clock alone.
        const float a = static_cast<float>(Time::time()) * turnsPerSecond * 2.0f * std::numbers::pi_v<float>;
        // The height uses twice the angle, so the object rises and dips twice a lap, by 0.25
        // either way: an eighth of a turn in, it is at its highest.
        transform().SetPosition(
            centre + glm::vec3(std::cos(a) * radius, 0.25f * std::sin(2.0f * a), std::sin(a) * radius));
    }
};

// Plays the burst again every `period` seconds.
class Replay : public Component {
public:
    float period = 1.0f;  // seconds
    float waited = 0.0f;
    void Update() override {
        waited += Time::deltaTime();
        if (waited >= period) {
            // Starting again from zero drops any overshoot: a wait that reaches 1.01 for a period
            // of 1 loses the 0.01, so the real interval is the period rounded up to a whole frame.
            waited = 0.0f;
            // Expects the burst on the same object; without one the timer runs on and nothing
            // plays.
            if (auto* burst = gameObject().GetComponent<ParticleBurst>()) burst->Play();
        }
    }
};

// A line of UI text over a translucent band at the bottom of the screen; a tap or a click shows a
// toast with the pointer's position (to see input arrive).
class Caption : public Component {
public:
    void Update() override {
        World* world = World::Current();
        if (world == nullptr || !world->input().pointerDown()) return;
        // The toast service is optional here: when none is installed the tap is ignored.
        if (auto* toast = Platform::Service<Platform::Toast>::TryGet()) {
            const glm::vec2 p = world->input().pointerPosition();
            toast->Show(fmt::format("Pointer at {:.0f}, {:.0f}", p.x, p.y));
        }
    }
    void LateUpdate() override {
        World* world = World::Current();
        if (world == nullptr) return;
        RenderRegistry& registry = world->Get<RenderRegistry>();
        const glm::vec2 screen(registry.screenSize());
        UiDrawList& ui = registry.ui();
        // The band goes into the list before the text so that the text lies over it. It is 64
        // pixels high, and the text is placed at 32, its middle.
        ui.AddRect({{0.0f, 0.0f}, {screen.x, 64.0f}}, {0.05f, 0.07f, 0.12f, 0.72f});
        ui.AddText({screen.x * 0.5f, 32.0f}, fmt::format("Kestrune test scene · {:.1f} s", Time::time()),
                   26.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    }
};

void PaintImages(RenderAssets& assets) {
    TextureAtlas& atlas = assets.atlas();
    // TestCoin stands for both images, as they are added together, so a repeated call adds nothing
    // twice.
    if (atlas.Has("TestCoin")) return;
    Font& font = assets.font();
    atlas.Add("TestCoin", 128, 128, [&](Painter& p) {
        // A dark disc of radius 62 under a lighter one of 54 leaves a rim 8 pixels wide.
        p.FillCircle(64, 64, 62, {0.72f, 0.46f, 0.05f, 1.0f});
        p.FillCircle(64, 64, 54, {1.0f, 0.80f, 0.18f, 1.0f});
        std::array<glm::vec2, 10> star;
        for (int i = 0; i < 10; ++i) {
            // Ten points, 36 degrees apart, starting at minus 90 degrees. Even points lie at
            // radius 40 and odd ones at 17, which makes five tips: point 0 is (64, 24) and point 1
            // is about (74, 50).
            const float a =
                -std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
            const float r = i % 2 == 0 ? 40.0f : 17.0f;
            star[static_cast<size_t>(i)] = {64.0f + r * std::cos(a), 64.0f + r * std::sin(a)};
        }
        p.FillPolygon(star, {1.0f, 0.97f, 0.75f, 1.0f});
    });
    atlas.Add("TestBadge", 160, 64, [&](Painter& p) {
        p.FillRoundedRect(0, 0, 160, 64, 18, {0.10f, 0.55f, 0.35f, 1.0f});
        // Inset by 4 pixels with a corner radius 4 smaller (14 against 18), so the border keeps an
        // even width round the corners.
        p.FillRoundedRect(4, 4, 152, 56, 14, {0.16f, 0.72f, 0.45f, 1.0f});
        // Without a loaded font the badge is still painted, just with no word on it.
        if (font.loaded()) p.DrawText(font, "READY", 80, 43, 30, {1, 1, 1, 1}, TextAlign::Center);
    });
}

GameObject* Shape(World& world, const char* name, PrimitiveMesh mesh, const glm::vec4& color,
                  glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject* go = world.CreateObject(name);
    // The quaternion takes w first, so 1, 0, 0, 0 means no rotation.
    go->transform().SetLocalPose(position, glm::quat(1, 0, 0, 0), scale);
    // The object's name is also its material's name. Returning the object lets callers chain
    // further components or swap the material.
    go->AddComponent<MeshRenderer>(mesh, Material::Create(name, color));
    return go;
}

}  // namespace

namespace {

void BuildCameraAndShapes(World& world, RenderAssets& assets) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 5.0f, -10.5f});
    // Aimed after the position is set, because the direction to the target depends on where the
    // camera stands.
    cam->transform().LookAt({0.0f, 1.0f, 2.0f});
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55.0f;
    camera->sky = {{0.30f, 0.56f, 0.90f, 1.0f}, {0.80f, 0.90f, 0.98f, 1.0f}};

    GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun->AddComponent<DirectionalLight>();

    Shape(world, "Ground", PrimitiveMesh::Plane, {0.45f, 0.70f, 0.38f, 1.0f}, {0.0f, 0.0f, 4.0f},
          {2.0f, 1.0f, 2.0f});
    // The height is half the scale, 0.6 for 1.2, which sets a mesh of unit height on the ground at
    // y = 0. The blue sphere (0.7 for 1.4) and the coin crate (0.45 for 0.9) follow the same rule,
    // so change both numbers together.
    Shape(world, "Red cube", PrimitiveMesh::Cube, {0.90f, 0.22f, 0.20f, 1.0f}, {-1.9f, 0.6f, 0.6f},
          glm::vec3(1.2f))
        ->AddComponent<Spin>();
    Shape(world, "Blue sphere", PrimitiveMesh::Sphere, {0.22f, 0.45f, 0.95f, 1.0f}, {0.0f, 0.7f, 1.5f},
          glm::vec3(1.4f));
    Shape(world, "Yellow capsule", PrimitiveMesh::Capsule, {0.98f, 0.80f, 0.20f, 1.0f}, {1.9f, 1.0f, 0.8f});
    Shape(world, "Purple cylinder", PrimitiveMesh::Cylinder, {0.62f, 0.35f, 0.85f, 1.0f},
          {-1.3f, 0.5f, 4.5f});
    Shape(world, "Orange cone", PrimitiveMesh::Cone, {1.0f, 0.55f, 0.15f, 1.0f}, {1.4f, 0.6f, 4.8f},
          glm::vec3(1.2f));

    // A crate with the badge painted on its faces, and a glass ball (transparent pass).
    auto crateMaterial = Material::Create("Crate", {1.0f, 1.0f, 1.0f, 1.0f});
    // The crate shows the coin image, which PaintImages has to have added to the atlas beforehand.
    crateMaterial->texture = assets.image("TestCoin");
    // SetMaterial replaces the material Shape made, so the white passed here does not decide the
    // final look.
    Shape(world, "Coin crate", PrimitiveMesh::Cube, {1, 1, 1, 1}, {0.2f, 0.45f, -1.6f}, glm::vec3(0.9f))
        ->GetComponent<MeshRenderer>()
        ->SetMaterial(crateMaterial);
    // The 0.45 alpha goes with the Transparent blend mode, which is why the plain material from
    // Shape is replaced.
    Shape(world, "Glass ball", PrimitiveMesh::Sphere, {1, 1, 1, 1}, {-1.2f, 0.5f, -1.4f}, glm::vec3(0.8f))
        ->GetComponent<MeshRenderer>()
        ->SetMaterial(Material::Create("Glass", {0.6f, 0.9f, 1.0f, 0.45f}, BlendMode::Transparent));
}

void BuildSpritesAndEffects(World& world, RenderAssets& assets) {
    GameObject* coin = world.CreateObject("Coin sprite");
    // Shares x and z with the blue sphere, so the coin floats above it. The badge, the health
    // label and the burst are placed over the red cube, the yellow capsule and the orange cone in
    // the same way; move each pair together.
    coin->transform().SetPosition({0.0f, 2.9f, 1.5f});
    auto* sprite = coin->AddComponent<SpriteRenderer>();
    sprite->image = assets.image("TestCoin");
    sprite->size = {1.1f, 1.1f};
    sprite->faceCamera = true;
    coin->AddComponent<Spin>()->degreesPerSecond = 0.0f;

    GameObject* badge = world.CreateObject("Badge sprite");
    badge->transform().SetPosition({-1.9f, 1.9f, 0.6f});
    auto* badgeSprite = badge->AddComponent<SpriteRenderer>();
    badgeSprite->image = assets.image("TestBadge");
    // 1.5 by 0.6 has the same 2.5 to 1 shape as the 160 by 64 image, so the badge is not
    // stretched.
    badgeSprite->size = {1.5f, 0.6f};
    badgeSprite->faceCamera = true;

    GameObject* title = world.CreateObject("Title");
    title->transform().SetPosition({0.0f, 4.3f, 3.0f});
    auto* titleText = title->AddComponent<WorldText>();
    titleText->text = "Kestrune";
    titleText->size = 0.9f;
    titleText->color = {1.0f, 1.0f, 1.0f, 1.0f};

    GameObject* label = world.CreateObject("Health label");
    label->transform().SetPosition({1.9f, 2.4f, 0.8f});
    auto* labelText = label->AddComponent<WorldText>();
    labelText->text = "120 ♥";
    labelText->size = 0.45f;
    labelText->color = {1.0f, 0.35f, 0.35f, 1.0f};

    GameObject* burst = world.CreateObject("Burst");
    burst->transform().SetPosition({1.4f, 1.7f, 4.8f});
    auto* particles = burst->AddComponent<ParticleBurst>();
    particles->count = 40;
    particles->lifetime = 1.3f;
    particles->speed = 2.2f;
    particles->size = 0.4f;
    particles->endSize = 0.1f;
    particles->gravity = 1.5f;
    // Keeps the default period of 1 second, shorter than the 1.3 second lifetime set above.
    burst->AddComponent<Replay>();

    GameObject* comet = world.CreateObject("Comet");
    auto* orbit = comet->AddComponent<Orbit>();
    // Centred on the blue sphere's x and z; the radius of 1.6 carries the comet round outside it.
    // No start position is set, since Orbit writes one in each Update.
    orbit->centre = {0.0f, 1.0f, 1.5f};
    orbit->radius = 1.6f;
    comet->transform().SetLocalScale(glm::vec3(0.25f));
    comet->AddComponent<MeshRenderer>(PrimitiveMesh::Sphere,
                                      Material::Create("Comet", {1.0f, 1.0f, 1.0f, 1.0f}));
    auto* trail = comet->AddComponent<Trail>();
    // At 0.35 turns a second, 0.6 seconds of trail covers about a fifth of the circle.
    trail->time = 0.6f;
    trail->startWidth = 0.22f;
    trail->startColor = {0.5f, 0.9f, 1.0f, 0.9f};
    // The zero alpha makes the tail fade out instead of ending in a hard edge.
    trail->endColor = {0.2f, 0.4f, 1.0f, 0.0f};
}

}  // namespace

void RegisterTestScene(World& world) {
    // main.cpp opens this scene for the demonstrations it does not open itself: with --scene ui it
    // is the skin's gallery.
    if (RequestedScene() == "ui") {
        // The gallery is registered under its own name first, so that the test scene's loader can
        // add it by that name.
        RegisterUiGallery(world);
        world.scenes().Register(kTestSceneName,
                                [&world](Scene&) { world.scenes().LoadAdditive(kUiGallerySceneName); });
        return;
    }
    // Painted at registration, before the scene can load, because the builders look the images up
    // by name.
    PaintImages(world.Get<RenderAssets>());
    // The builder runs when the scene loads, not here, and holds the world by reference, so the
    // world has to outlive the registration.
    world.scenes().Register(kTestSceneName, [&world](Scene&) {
        RenderAssets& assets = world.Get<RenderAssets>();
        BuildCameraAndShapes(world, assets);
        BuildSpritesAndEffects(world, assets);
        world.CreateObject("Caption")->AddComponent<Caption>();
    });
}

}  // namespace Kestrune::Player
