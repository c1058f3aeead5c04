/*
 * Builds the runner, the hand that holds its cards, the cards themselves and the ground they are
 * played onto, all from primitive meshes, painted sprites and key-framed clips made in code.
 * BuildRunner assembles one level's player: the body with its box and controller, the card holder
 * in the camera's frame, the drop marker and the field. It also fetches the hand-card template,
 * which is made through the same BuildCardObject and MakeCardObject that serve other callers. Clip
 * controllers are built once and shared, while card pictures are looked up again when the world
 * changes. Clip tracks find their targets by object name, so names in the builders and paths in
 * the clips must change together.
 */
#include "battle/runner_builder.h"

#include <memory>

#include "battle/camera_controller.h"
#include "battle/model_parts.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "cards/card.h"
#include "cards/card_faces.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_assets.h"
#include "engine/world.h"
#include "framework/layers.h"
#include "model/data_config.h"

namespace Kestrune {

using Engine::AnimatedProperty;
using Engine::AnimationTrack;
using Engine::GameObject;
using Engine::PrimitiveMesh;
using ModelParts::Part;

namespace {

// 0.7 x 136 / 96 is about 0.99, so the picture is not stretched. The card's trigger box and the
// glow are sized from this too.
constexpr glm::vec2 kFaceSize{0.7f, 0.99f};  // world units of a card face (the image's 96 x 136)
constexpr float kRunnerSpeed = 16.0f;        // top speed (the runner covers a quarter of it per second)
constexpr glm::vec3 kHolderInCamera{0.0f, 0.0f, 6.0f};  // the hand holder, 6 units along the view
// The fan's size on screen: at 0.68 ten cards fit a 540 x 960 screen side by side, and the cards
// leave the field above them to the army.
constexpr float kHolderScale = 0.68f;
// cardFirstPos in the holder: the lower corners of a wide fan just inside the view.
constexpr glm::vec3 kAnchor{0.0f, -5.0f, 0.0f};

const glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1.0f};
const glm::vec4 kShirt{0.2f, 0.55f, 0.95f, 1.0f};
const glm::vec4 kTrousers{0.2f, 0.22f, 0.35f, 1.0f};
const glm::vec4 kHair{0.35f, 0.22f, 0.12f, 1.0f};
const glm::vec4 kShoe{0.15f, 0.12f, 0.1f, 1.0f};

// The first and last keys are equal, so a looping clip has no jump at the seam. Swing(path, 45,
// -45, 0.5) gives 45 degrees at 0 s, -45 at 0.25 s and 45 again at 0.5 s, about the x axis only.
AnimationTrack Swing(const char* path, float from, float to, float period) {
    AnimationTrack track;
    track.path = path;
    track.property = AnimatedProperty::LocalEulerAngles;
    track.keys = {{0.0f, {from, 0, 0}}, {period * 0.5f, {to, 0, 0}}, {period, {from, 0, 0}}};
    return track;
}

// Rises twice per period, once for each step of a full stride. The keys hold whole positions
// rather than offsets, so base has to be the part's resting position or the part shifts when the
// clip starts.
AnimationTrack Bob(const char* path, glm::vec3 base, float height, float period) {
    AnimationTrack track;
    track.path = path;
    track.property = AnimatedProperty::LocalPosition;
    track.keys = {{0.0f, base},
                  {period * 0.25f, base + glm::vec3(0, height, 0)},
                  {period * 0.5f, base},
                  {period * 0.75f, base + glm::vec3(0, height, 0)},
                  {period, base}};
    return track;
}

std::shared_ptr<const Engine::AnimatorController> RunnerClips() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorState idle{"Idle", {}, 1.0f, ""};
        idle.clip.loop = true;
        idle.clip.length = 2.0f;
        // The legs get tracks that stay at 0 so that Idle itself states their straight pose,
        // instead of leaving them to whatever angle Run last set.
        idle.clip.tracks = {Swing("Body/ArmL", 0, 6, 2.0f), Swing("Body/ArmR", 0, 6, 2.0f),
                            Swing("Body/LegL", 0, 0, 2.0f), Swing("Body/LegR", 0, 0, 2.0f)};
        Engine::AnimatorState run{"Run", {}, 1.0f, ""};
        run.clip.loop = true;
        run.clip.length = 0.5f;
        // Each arm starts opposite to the leg on its side (ArmL at 45, LegL at -40), which gives a
        // natural stride. The swing and the bob share the 0.5 s period and so stay in step with
        // the clip's length.
        run.clip.tracks = {Swing("Body/ArmL", 45, -45, 0.5f), Swing("Body/ArmR", -45, 45, 0.5f),
                           Swing("Body/LegL", -40, 40, 0.5f), Swing("Body/LegR", 40, -40, 0.5f),
                           Bob("Body", {0, 0, 0}, 0.08f, 0.5f)};
        c->states = {idle, run};
        c->entryState = "Idle";
        return c;
    }();
    return controller;
}

// The hand's clips: a still Rest and a 0.3 s HandGetCard. Both HandGetCard tracks begin and end at
// scale 1 and rotation 0, the palm's built pose, so the return to Rest, which has no tracks, shows
// no jump.
std::shared_ptr<const Engine::AnimatorController> HandClips() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorState rest{"Rest", {}, 1.0f, ""};
        Engine::AnimatorState get{"HandGetCard", {}, 1.0f, "Rest"};
        AnimationTrack squeeze;
        squeeze.path = "Palm";
        squeeze.property = AnimatedProperty::LocalScale;
        squeeze.keys = {
            {0.0f, glm::vec3(1.0f)}, {0.12f, glm::vec3(1.15f, 1.1f, 1.0f)}, {0.3f, glm::vec3(1.0f)}};
        AnimationTrack nod;
        nod.path = "Palm";
        nod.property = AnimatedProperty::LocalEulerAngles;
        nod.keys = {{0.0f, glm::vec3(0.0f)}, {0.12f, {0, 0, -6}}, {0.3f, glm::vec3(0.0f)}};
        get.clip.tracks = {squeeze, nod};
        c->states = {rest, get};
        c->entryState = "Rest";
        return c;
    }();
    return controller;
}

std::shared_ptr<const Engine::AnimatorController> FloatClip() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorState hover{"Float", {}, 1.0f, ""};
        hover.clip.loop = true;
        hover.clip.length = 1.6f;
        AnimationTrack up;
        // The empty path stands for the object that carries the animator, here the card's Face.
        // Only the face floats, which leaves the card root's position free for the code that
        // places the card.
        up.path = "";
        up.property = AnimatedProperty::LocalPosition;
        up.keys = {{0.0f, {0, 1.0f, 0}}, {0.8f, {0, 1.25f, 0}}, {1.6f, {0, 1.0f, 0}}};
        hover.clip.tracks = {up};
        c->states = {hover};
        return c;
    }();
    return controller;
}

// The reference is to one static record that a call with a different world overwrites, so take
// what you need from it at once rather than keeping it.
const CardFaces& Faces(Engine::World& world) {
    // The atlas belongs to the world; the regions are looked up again for each new world.
    static Engine::World* paintedFor = nullptr;
    static CardFaces faces;
    if (paintedFor != &world) {
        Engine::RenderAssets& assets = world.Get<Engine::RenderAssets>();
        faces = PaintCardFaces(assets.atlas(), assets.font());
        paintedFor = &world;
    }
    return faces;
}

Engine::AtlasRegion GlowImage(Engine::World& world) {
    Engine::TextureAtlas& atlas = world.Get<Engine::RenderAssets>().atlas();
    // The atlas keeps the picture under its name, so it is painted for the first card and only
    // looked up for later ones.
    if (atlas.Has("card/glow")) return atlas.Find("card/glow");
    return atlas.Add("card/glow", 48, 64, [](Engine::Painter& p) {
        p.Clear({1, 1, 1, 0});
        // Each rectangle lies 2 pixels further in than the last, down to 28 x 44 with corner
        // radius 5 at i = 5. The middle is covered by all six layers and the rim by just one,
        // which makes the edge fade out.
        for (int i = 0; i < 6; ++i) {
            const float inset = static_cast<float>(i) * 2.0f;
            p.FillRoundedRect(inset, inset, 48 - 2 * inset, 64 - 2 * inset, 10 - inset * 0.5f,
                              {1.0f, 0.95f, 0.55f, 0.18f});
        }
    });
}

// The joint sits at the shoulder or hip and the mesh hangs half its length below it, so turning
// the joint swings the limb from its top. For a leg with pivot 0.75 and length 0.75 the sole ends
// at height 0. The end piece is 0.12 high and centred 0.06 above the tip, so its underside is
// flush with the limb's.
GameObject* Limb(Engine::World& world, GameObject* body, const char* name, glm::vec3 pivot, glm::vec3 size,
                 glm::vec4 colour, glm::vec4 endColour) {
    GameObject* joint = world.CreateObject(name, body);
    joint->transform().SetLocalPosition(pivot);
    Part(world, joint, "Mesh", PrimitiveMesh::Cube, {0, -size.y * 0.5f, 0}, size, colour);
    Part(world, joint, "End", PrimitiveMesh::Cube, {0, -size.y + 0.06f, 0.03f},
         {size.x * 1.05f, 0.12f, size.z * 1.2f}, endColour);
    return joint;
}

// A little person facing +Z, 1.7 units tall, feet at the object's origin.
GameObject* BuildRunnerModel(Engine::World& world, GameObject* parent) {
    GameObject* model = world.CreateObject("Model", parent);
    // Body sits between the model and its parts so that the Run clip's bob lifts them all
    // together. The animator is on the model, which is why the clip paths start with "Body/".
    GameObject* body = world.CreateObject("Body", model);
    Part(world, body, "Torso", PrimitiveMesh::Cube, {0, 1.05f, 0}, {0.5f, 0.6f, 0.28f}, kShirt);
    Part(world, body, "Belt", PrimitiveMesh::Cube, {0, 0.77f, 0}, {0.52f, 0.08f, 0.3f}, kShoe);
    Part(world, body, "Head", PrimitiveMesh::Sphere, {0, 1.55f, 0}, glm::vec3(0.38f), kSkin);
    Part(world, body, "Hair", PrimitiveMesh::Sphere, {0, 1.64f, -0.03f}, {0.4f, 0.26f, 0.4f}, kHair);
    Part(world, body, "EyeL", PrimitiveMesh::Sphere, {-0.07f, 1.57f, 0.17f}, glm::vec3(0.06f),
         {0.1f, 0.1f, 0.1f, 1});
    Part(world, body, "EyeR", PrimitiveMesh::Sphere, {0.07f, 1.57f, 0.17f}, glm::vec3(0.06f),
         {0.1f, 0.1f, 0.1f, 1});
    Limb(world, body, "ArmL", {-0.33f, 1.3f, 0}, {0.15f, 0.55f, 0.15f}, kShirt, kSkin);
    Limb(world, body, "ArmR", {0.33f, 1.3f, 0}, {0.15f, 0.55f, 0.15f}, kShirt, kSkin);
    Limb(world, body, "LegL", {-0.13f, 0.75f, 0}, {0.2f, 0.75f, 0.2f}, kTrousers, kShoe);
    Limb(world, body, "LegR", {0.13f, 0.75f, 0}, {0.2f, 0.75f, 0.2f}, kTrousers, kShoe);
    model->AddComponent<Engine::Animator>(RunnerClips());
    return model;
}

// The hand that holds the fan: a palm with four fingers and a thumb, seen from its back.
Engine::Animator* BuildHandModel(Engine::World& world, GameObject* holder) {
    GameObject* hand = world.CreateObject("HandModel", holder);
    hand->transform().SetLocalPosition(kAnchor + glm::vec3(0.0f, 0.2f, 0.2f));
    hand->transform().SetLocalScale(glm::vec3(0.8f));
    // The clips scale and turn Palm, not HandModel. If they drove HandModel, their scale keys of 1
    // would replace its 0.8.
    GameObject* palm = world.CreateObject("Palm", hand);
    Part(world, palm, "Back", PrimitiveMesh::Cube, {0, 0, 0}, {0.9f, 0.7f, 0.25f}, kSkin);
    Part(world, palm, "Sleeve", PrimitiveMesh::Cube, {0, -0.55f, 0.02f}, {0.8f, 0.45f, 0.3f}, kShirt);
    for (int i = 0; i < 4; ++i) {
        // Gives x = -0.33, -0.11, 0.11 and 0.33, evenly spread across the 0.9 wide palm.
        const float x = -0.33f + 0.22f * static_cast<float>(i);
        Part(world, palm, "Finger", PrimitiveMesh::Capsule, {x, 0.45f, -0.05f}, {0.17f, 0.22f, 0.17f}, kSkin);
    }
    Part(world, palm, "Thumb", PrimitiveMesh::Capsule, {0.5f, 0.12f, -0.1f}, {0.18f, 0.2f, 0.18f}, kSkin,
         {0, 0, -50});
    return hand->AddComponent<Engine::Animator>(HandClips());
}

// The parts stand above the marker's origin, so the origin is the spot being pointed at, and the
// half turn flips the cone over. It starts hidden until PlayerController::ActionDragToUnit shows
// it.
GameObject* BuildDropMarker(Engine::World& world, GameObject* parent) {
    GameObject* marker = world.CreateObject("DragToUnit", parent);
    Part(world, marker, "Arrow", PrimitiveMesh::Cone, {0, 0.6f, 0}, {0.5f, 0.6f, 0.5f},
         {0.3f, 1.0f, 0.45f, 1}, {180, 0, 0});
    Part(world, marker, "Stem", PrimitiveMesh::Cylinder, {0, 1.2f, 0}, {0.18f, 0.35f, 0.18f},
         {0.3f, 1.0f, 0.45f, 1});
    marker->SetActive(false);
    return marker;
}

// The hand-card template: an inactive card tree that dealt cards are copied from.
GameObject* HandCardTemplate(Engine::World& world) {
    if (GameObject* existing = world.FindTemplate(kHandCardTemplate)) return existing;
    GameObject* tpl = world.CreateTemplate(kHandCardTemplate);
    // The amount matters beyond this template: hand cards of kinds without a rule of their own
    // keep it, so changing the 1 changes those cards.
    BuildCardObject(world, tpl, CardType::PlusN, 1.0f);  // the card is the template's one child
    return tpl;
}

}  // namespace

Card* BuildCardObject(Engine::World& world, GameObject* parent, CardType kind, float amount) {
    return MakeCardObject(world, world.CreateObject("Card", parent), kind, amount);
}

// Turns an existing object into a card. The root holds the Card component, Face below it holds the
// picture, trigger and float animation, Glow hangs under Face so that it floats along, and Burst
// hangs under the root so that it does not. Each call adds a new set of children and components,
// so call it once per object.
Card* MakeCardObject(Engine::World& world, GameObject* root, CardType kind, float amount) {
    root->SetTag("Card");
    const CardFaces& faces = Faces(world);

    GameObject* faceObject = world.CreateObject("Face", root);
    // The trigger box sits on Face, not on the root, so Face needs the tag and the card layer
    // itself for a hit on it to be recognised as a card.
    faceObject->SetTag("Card");
    faceObject->SetLayer(Layers::Card);
    // The same height as the first key of the float clip, so the face does not jump when the
    // animation starts.
    faceObject->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* face = faceObject->AddComponent<Engine::SpriteRenderer>();
    face->size = kFaceSize;
    face->sortingOrder = 1;
    auto* trigger = faceObject->AddComponent<Engine::BoxCollider>();
    trigger->SetSize({kFaceSize.x, kFaceSize.y, 0.3f});
    trigger->SetTrigger(true);
    faceObject->AddComponent<Engine::Animator>(FloatClip());

    GameObject* glowObject = world.CreateObject("Glow", faceObject);
    glowObject->transform().SetLocalPosition({0.0f, 0.0f, 0.01f});  // just behind the face
    auto* glow = glowObject->AddComponent<Engine::SpriteRenderer>();
    glow->image = GlowImage(world);
    // Comes to 0.875 x 1.2375, so the glow shows about 0.09 beyond the face at each side and 0.12
    // above and below. Its alpha starts at 0, which keeps it invisible until something raises it.
    glow->size = kFaceSize * 1.25f;
    glow->color = {1.0f, 1.0f, 1.0f, 0.0f};
    glow->sortingOrder = 0;

    GameObject* burstObject = world.CreateObject("Burst", root);
    auto* burst = burstObject->AddComponent<Engine::ParticleBurst>();
    burst->playOnAwake = false;
    burst->count = 24;
    burst->lifetime = 0.7f;
    burst->speed = 3.0f;
    burst->size = 0.22f;
    burst->startColor = {1.0f, 0.9f, 0.4f, 1.0f};
    burst->endColor = {1.0f, 0.4f, 0.2f, 0.0f};
    burstObject->SetActive(false);

    Card* card = root->AddComponent<Card>();
    card->cardType = kind;
    card->amount = amount;
    // This is a layer mask, not the card object's own layer.
    card->layer = Layers::GroundMask;
    card->card = face;
    card->effect = glow;
    card->blood = burst;
    card->cardSprite = faces.cardSprite;
    card->plusSprite = faces.plusSprite;
    card->xNSprite = faces.xNSprite;
    // The face a PlusN card of amount 0 keeps.
    face->image = faces.cardSprite[static_cast<size_t>(kind)];
    // Runs last because kind, amount, renderers and sprites must be in place first, and after the
    // default picture is set so that it can still replace it.
    card->Setup();
    return card;
}

// cameraObject may be null: the card holder then hangs under the level root, and the controller's
// camera stays unset. The caller gets the controller with its scene references filled in.
PlayerController* BuildRunner(Engine::World& world, GameObject* levelRoot, GameObject* cameraObject,
                              const LevelData& data) {
    GameObject* runner = world.CreateObject("Player", levelRoot);
    runner->SetTag("Hand");
    runner->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* box = runner->AddComponent<Engine::BoxCollider>();
    box->SetSize({1.0f, 1.8f, 0.8f});
    // Half the height of 1.8, so the box reaches from the feet at 0 up to 1.8.
    box->SetCenter({0.0f, 0.9f, 0.0f});
    // Kinematic, so the controller's code moves the runner and physics forces do not.
    runner->AddComponent<Engine::RigidBody>()->isKinematic = true;
    GameObject* model = BuildRunnerModel(world, runner);

    auto* controller = runner->AddComponent<PlayerController>();
    controller->dataConfig = DataConfigHolder::Installed();
    controller->modelSteve = model;
    // Speed and border replace the controller's defaults of 10 and 3.5. The border comes from the
    // level, so steering limits follow each track's width.
    controller->speed = kRunnerSpeed;
    controller->border = data.track.border;
    controller->cardTemplate = HandCardTemplate(world)->child(0);
    controller->dragToUnit = BuildDropMarker(world, levelRoot);

    // The hand lives in the camera's frame, so it stays at the bottom of the view while running
    // and when the camera turns to the battlefield.
    GameObject* holderParent = cameraObject ? cameraObject : levelRoot;
    GameObject* holder = world.CreateObject("CardPlayer", holderParent);
    holder->transform().SetLocalPosition(kHolderInCamera);
    // The scale also applies to the anchor inside the holder: -5 x 0.68 puts it 3.4 units below
    // the view axis. Changing the scale therefore moves the fan as well as resizing it.
    holder->transform().SetLocalScale(glm::vec3(kHolderScale));
    GameObject* anchor = world.CreateObject("CardFirstPos", holder);
    anchor->transform().SetLocalPosition(kAnchor);
    controller->cardPlayer = holder;
    controller->cardFirstPos = anchor;
    controller->handAnim = BuildHandModel(world, holder);

    // The battlefield's surface, where the magic circle's rays land.
    GameObject* field = world.CreateObject("FieldGround", levelRoot);
    field->SetLayer(Layers::Ground);
    // The box is 0.1 thick and centred at -0.05, so its top lies exactly at height 0. With a depth
    // of 60 it starts 5 units before the track's end: a track of length 100 gives a field from z =
    // 95 to 155.
    field->transform().SetLocalPosition({0.0f, -0.05f, data.track.length + 25.0f});
    field->AddComponent<Engine::BoxCollider>()->SetSize({40.0f, 0.1f, 60.0f});

    if (cameraObject != nullptr) {
        if (auto* cam = cameraObject->GetComponent<Engine::Camera>()) controller->camera = cam;
        if (auto* follow = cameraObject->GetComponent<CameraController>()) follow->target = runner;
    }
    return controller;
}

}  // namespace Kestrune
