// Gates and obstacles on the track objects placed by BuildTrackObject: their models of primitive
// parts, their contact volumes, their animator clips (the hand's strike, the button's press, the
// doors' opening, the ball's hop) and their behaviours with the level's authored values.
#include <cmath>
#include <memory>
#include <string>

#include "battle/model_parts.h"
#include "battle/small_behaviours.h"
#include "cards/gate.h"
#include "cards/obstacles.h"
#include "cards/track_builder.h"
#include "engine/animation/animator.h"
#include "engine/render/render_assets.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::AnimatedProperty;
using Engine::AnimationClip;
using Engine::AnimatorController;
using Engine::AnimatorState;
using Engine::GameObject;
using Engine::PrimitiveMesh;
using ModelParts::Part;
using ModelParts::Trigger;

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kSteel{0.66f, 0.69f, 0.74f, 1.0f};
constexpr glm::vec4 kDarkSteel{0.3f, 0.32f, 0.36f, 1.0f};
constexpr glm::vec4 kWood{0.55f, 0.36f, 0.2f, 1.0f};
constexpr glm::vec4 kDarkWood{0.36f, 0.22f, 0.12f, 1.0f};
constexpr glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1.0f};

// An empty object to hang parts, colliders or behaviours on. It is posed in its parent's space
// with angles in degrees, and its scale of 1 lets children keep the sizes they are given.
GameObject* Node(Engine::World& world, GameObject* parent, const char* name, glm::vec3 position,
                 glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* go = world.CreateObject(name, parent);
    go->transform().SetLocalPose(position, Engine::EulerDegrees(euler), glm::vec3(1.0f));
    return go;
}

// One state whose clip holds `value` on `path` (a resting pose), and its controller.
AnimatorState Pose(std::string name, std::string path, AnimatedProperty property, glm::vec3 value) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip.tracks.push_back({std::move(path), property, {{0.0f, value}}});
    return s;
}

// `next` names the state that follows once the clip has ended, as Steal goes back to Idle, so it
// has to match a state in the same controller.
AnimatorState Clip(std::string name, std::string path, AnimatedProperty property,
                   std::vector<Engine::Keyframe> keys, std::string next = {}, bool loop = false) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip.loop = loop;
    s.clip.tracks.push_back({std::move(path), property, std::move(keys)});
    s.next = std::move(next);
    return s;
}

std::shared_ptr<AnimatorController> Controller(std::vector<AnimatorState> states) {
    auto c = std::make_shared<AnimatorController>();
    c->states = std::move(states);
    // The first state listed is the entry state, so callers put the resting pose first. The list
    // must not be empty, and the name is read from `c` because `states` has been moved from.
    c->entryState = c->states.front().name;
    return c;
}

void BuildGate(Engine::World& world, GameObject* go, const TrackObject& o) {
    const GateArt art = PaintGateArt(world.Get<Engine::RenderAssets>().atlas());
    auto* gate = go->AddComponent<Gate>();
    gate->gateType = o.gateType;
    gate->isMove = o.isMove;
    gate->speed = o.speed;
    gate->green = GateGreenMaterial();
    gate->red = GateRedMaterial();
    gate->greenSprite = art.greenSprite;
    gate->redSprite = art.redSprite;
    gate->graySprite = art.graySprite;
    gate->cardUpSprite = art.cardUpSprite;
    gate->cardDownSprite = art.cardDownSprite;
    // Posts centred at 1.1 and 0.18 thick leave an opening of 2.02 between their inner faces,
    // exactly the width of the veil. The gate keeps all three renderers so that SetLook can give
    // the whole frame one material in place of this white.
    for (GameObject* part :
         {Part(world, go, "PostLeft", PrimitiveMesh::Cube, {-1.1f, 1.25f, 0}, {0.18f, 2.5f, 0.22f}, kWhite),
          Part(world, go, "PostRight", PrimitiveMesh::Cube, {1.1f, 1.25f, 0}, {0.18f, 2.5f, 0.22f}, kWhite),
          Part(world, go, "Beam", PrimitiveMesh::Cube, {0, 2.45f, 0}, {2.4f, 0.2f, 0.24f}, kWhite)}) {
        gate->gate.emplace_back(part->GetComponent<Engine::MeshRenderer>());
    }
    GameObject* veil = Node(world, go, "Veil", {0, 1.18f, 0});
    auto* veilSprite = veil->AddComponent<Engine::SpriteRenderer>();
    veilSprite->size = {2.02f, 2.3f};
    gate->veil = veilSprite;
    // The icon stands 0.06 nearer to the runner than the veil and has the higher sortingOrder, so
    // the veil does not cover it.
    GameObject* icon = Node(world, go, "Icon", {0, 1.3f, -0.06f});
    auto* iconSprite = icon->AddComponent<Engine::SpriteRenderer>();
    iconSprite->size = {1.1f, 1.3f};
    iconSprite->sortingOrder = 1;
    gate->icon = iconSprite;
    GameObject* caption = Node(world, go, "Caption", {0, 2.85f, 0});
    auto* text = caption->AddComponent<Engine::WorldText>();
    text->size = 0.5f;
    text->maxWidth = 1.8f;  // within the posts, so two gates side by side keep their captions apart
    text->screenPixels = {36.0f, 72.0f};
    gate->info = text;
    gate->SetLook();  // Awake ran before the fields were set
    // The box covers the opening from the ground up to 2.4. It goes on the same object as the Gate
    // component, whose OnTriggerEnter answers the touch.
    Trigger(go, {2.2f, 2.4f, 0.4f}, {0, 1.2f, 0});
}

void BuildThief(Engine::World& world, GameObject* go) {
    const glm::vec4 cloak{0.24f, 0.18f, 0.3f, 1.0f};
    Part(world, go, "Body", PrimitiveMesh::Cone, {0, 0.8f, 0}, {1.0f, 1.6f, 1.0f}, cloak);
    Part(world, go, "Head", PrimitiveMesh::Sphere, {0, 1.75f, 0}, glm::vec3(0.55f), kSkin);
    Part(world, go, "Hood", PrimitiveMesh::Cone, {0, 2.05f, 0.04f}, {0.66f, 0.6f, 0.66f}, cloak);
    Part(world, go, "Mask", PrimitiveMesh::Cube, {0, 1.78f, -0.25f}, {0.5f, 0.14f, 0.1f},
         {0.08f, 0.08f, 0.1f, 1});
    Part(world, go, "ArmLeft", PrimitiveMesh::Capsule, {-0.32f, 1.2f, -0.3f}, {0.16f, 0.25f, 0.16f}, cloak,
         {70, 0, 20});
    Part(world, go, "ArmRight", PrimitiveMesh::Capsule, {0.32f, 1.2f, -0.3f}, {0.16f, 0.25f, 0.16f}, cloak,
         {70, 0, -20});
    // The stolen card is held up in front of the thief.
    GameObject* shelf = Node(world, go, "CardRoot", {0, 1.25f, -0.55f});
    auto* thief = go->AddComponent<Obstacle>();
    thief->root = shelf;
    // The box reaches 0.55 towards the runner, level with CardRoot, and 1.8 up from the ground.
    // The hood, whose tip is at 2.35, rises out of it.
    Trigger(go, {1.1f, 1.8f, 1.1f}, {0, 0.9f, 0});
}

void BuildAxe(Engine::World& world, GameObject* go, const TrackObject& o) {
    constexpr float kPivot = 4.6f, kArm = 3.7f;  // pivot height and pivot-to-blade length, world units
    // Posts 4.9 high and centred at 2.45 stand exactly on the ground. The beam's underside lies at
    // 4.6, the height of the pivot.
    Part(world, go, "PostLeft", PrimitiveMesh::Cube, {-3.3f, kPivot * 0.5f + 0.15f, 0},
         {0.3f, kPivot + 0.3f, 0.3f}, kWood);
    Part(world, go, "PostRight", PrimitiveMesh::Cube, {3.3f, kPivot * 0.5f + 0.15f, 0},
         {0.3f, kPivot + 0.3f, 0.3f}, kWood);
    Part(world, go, "Beam", PrimitiveMesh::Cube, {0, kPivot + 0.15f, 0}, {7.0f, 0.3f, 0.3f}, kWood);
    // Everything that swings is a child of this node and is placed downward from the hinge, so
    // turning the node alone carries the handle, the head and the contact box round. o.angle is
    // the tilt in degrees that it starts with.
    GameObject* pivot = Node(world, go, "Axe", {0, kPivot, 0}, {0, 0, o.angle});
    Part(world, pivot, "Hinge", PrimitiveMesh::Cylinder, {0, 0, 0}, {0.3f, 0.4f, 0.3f}, kDarkSteel,
         {90, 0, 0});
    // Centred half an arm below the pivot, the handle runs from the hinge to the head. With the
    // axe hanging straight, the middle of the head is 4.6 - 3.7 = 0.9 above the ground.
    Part(world, pivot, "Handle", PrimitiveMesh::Cylinder, {0, -kArm * 0.5f, 0}, {0.14f, kArm, 0.14f},
         kDarkWood);
    // A double-bitted head: two wedges either side of the handle's end.
    Part(world, pivot, "Head", PrimitiveMesh::Cube, {0, -kArm, 0}, {0.5f, 0.5f, 0.16f}, kDarkSteel);
    Part(world, pivot, "BladeLeft", PrimitiveMesh::Cylinder, {-0.55f, -kArm, 0}, {0.95f, 0.1f, 0.95f}, kSteel,
         {90, 0, 0});
    Part(world, pivot, "BladeRight", PrimitiveMesh::Cylinder, {0.55f, -kArm, 0}, {0.95f, 0.1f, 0.95f}, kSteel,
         {90, 0, 0});
    auto* axe = pivot->AddComponent<AxeObstacle>();
    axe->axe = pivot;
    axe->speed = o.speed;
    // The box encloses the blades and not the handle. It belongs to the pivot, so it swings with
    // them, and spans 0.45 to 1.35 above the ground when the axe hangs straight.
    Trigger(pivot, {2.0f, 0.9f, 0.6f}, {0, -kArm, 0});
}

void BuildSaw(Engine::World& world, GameObject* go, const TrackObject& o) {
    Part(world, go, "Rail", PrimitiveMesh::Cube, {0, 0.04f, 0}, {7.6f, 0.08f, 0.3f}, kDarkSteel);
    // Three levels keep the motions apart: the rail stays with the track object, the saw node has
    // the Saw behaviour and the contact box, and only the blade node below it has the spin. The
    // box therefore stays upright while the teeth go round.
    GameObject* saw = Node(world, go, "Saw", {0, 0, 0});
    Part(world, saw, "Carriage", PrimitiveMesh::Cube, {0, 0.12f, 0}, {0.5f, 0.16f, 0.4f},
         {0.85f, 0.65f, 0.1f, 1});
    GameObject* blade = Node(world, saw, "Blade", {0, 0.85f, 0});
    blade->AddComponent<RotateArbitrary>()->speed = {0, 0, -540};
    Part(world, blade, "Disc", PrimitiveMesh::Cylinder, {0, 0, 0}, {1.4f, 0.06f, 1.4f}, kSteel, {90, 0, 0});
    Part(world, blade, "Hub", PrimitiveMesh::Cylinder, {0, 0, 0}, {0.3f, 0.1f, 0.3f}, kDarkSteel, {90, 0, 0});
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30.0f;
        const float r = glm::radians(a);
        // A turn by `a` about z takes the up direction to (-sin a, cos a), so one angle both
        // places a tooth and points it outward: i = 3 gives 90 degrees and the position (-0.74,
        // 0). Each tooth reaches from 0.63, inside the disc's edge at 0.7, out to 0.85. That is
        // also the hub's height, so the lowest tip just touches the ground.
        Part(world, blade, "Tooth", PrimitiveMesh::Cone, {-std::sin(r) * 0.74f, std::cos(r) * 0.74f, 0},
             {0.16f, 0.22f, 0.05f}, kSteel, {0, 0, a});
    }
    saw->AddComponent<Saw>()->speed = o.speed;
    Trigger(saw, {1.4f, 1.5f, 0.4f}, {0, 0.8f, 0});
}

// A trap: the breaking part carries the CubeObstacle and the box; `extra` is hidden with it.
void BuildTrap(Engine::World& world, GameObject* go, const TrackObject& o) {
    // The effect point is a child of the track object and not of the breaking part, so it keeps
    // its place whatever happens to that part.
    GameObject* point = Node(world, go, "EffectPoint", {0, 0.8f, 0});
    GameObject* trap = nullptr;
    GameObject* extra = nullptr;
    // Each case has to set `trap` and `extra` and put the contact box on `trap`. The lines after
    // the switch use `trap` without a check, so a new trap type needs a case here.
    switch (o.typeTrap) {
        case TypeTrap::Cube: {
            extra =
                Part(world, go, "Pallet", PrimitiveMesh::Cube, {0, 0.05f, 0}, {1.5f, 0.1f, 1.5f}, kDarkWood);
            // Half of the 1.3 box below a centre at 0.75 puts its bottom at 0.1, the top of the
            // pallet. The trigger is 0.05 larger than the box on each side, so contact comes just
            // before the wood is reached.
            trap = Node(world, go, "Crate", {0, 0.75f, 0});
            Part(world, trap, "Box", PrimitiveMesh::Cube, {0, 0, 0}, glm::vec3(1.3f), kWood);
            for (float y : {-0.45f, 0.45f})
                Part(world, trap, "Plank", PrimitiveMesh::Cube, {0, y, -0.66f}, {1.32f, 0.2f, 0.04f},
                     kDarkWood);
            Part(world, trap, "Brace", PrimitiveMesh::Cube, {0, 0, -0.66f}, {0.2f, 1.5f, 0.04f}, kDarkWood,
                 {0, 0, 45});
            Trigger(trap, {1.4f, 1.4f, 1.4f});
            break;
        }
        case TypeTrap::Hammer: {
            extra = Node(world, go, "Stand", {0, 0, 0});
            for (float x : {-0.9f, 0.9f})
                Part(world, extra, "Post", PrimitiveMesh::Cube, {x, 1.3f, 0}, {0.2f, 2.6f, 0.2f}, kWood);
            Part(world, extra, "Bar", PrimitiveMesh::Cube, {0, 2.6f, 0}, {2.0f, 0.2f, 0.2f}, kWood);
            // The handle spans 0.9 to 2.6, where it meets the bar. The head is a cylinder laid
            // along x, so its 1.3 is a width, and it hangs between 0.15 and 1.05 above the ground.
            trap = Node(world, go, "Hammer", {0, 0, 0});
            Part(world, trap, "Handle", PrimitiveMesh::Cylinder, {0, 1.75f, 0}, {0.16f, 1.7f, 0.16f},
                 kDarkWood);
            Part(world, trap, "Head", PrimitiveMesh::Cylinder, {0, 0.6f, 0}, {0.9f, 1.3f, 0.9f}, kDarkSteel,
                 {0, 0, 90});
            for (float x : {-0.66f, 0.66f})
                Part(world, trap, "Face", PrimitiveMesh::Cylinder, {x, 0.6f, 0}, {0.95f, 0.06f, 0.95f},
                     kSteel, {0, 0, 90});
            Trigger(trap, {1.4f, 1.2f, 1.0f}, {0, 0.6f, 0});
            break;
        }
        case TypeTrap::Door: {
            // A door panel on a hinge at its outer edge; "door_door" swings it open away from the runner.
            const bool right = o.position.x > 0.0f;
            // The side comes from where the level places the door: x above 0 hinges it on the
            // right, and 0 or less on the left.
            const float side = right ? 1.0f : -1.0f;
            extra = Node(world, go, "Frame", {0, 0, 0});
            for (float x : {-1.2f, 1.2f})
                Part(world, extra, "Jamb", PrimitiveMesh::Cube, {x, 1.3f, 0.05f}, {0.2f, 2.6f, 0.3f},
                     kDarkWood);
            Part(world, extra, "Lintel", PrimitiveMesh::Cube, {0, 2.65f, 0.05f}, {2.6f, 0.2f, 0.3f},
                 kDarkWood);
            GameObject* hinge = Node(world, go, "Hinge", {side * 1.1f, 0, 0});
            // The hinge's offset and the panel's opposite one cancel out (1.1 and -1.1 on the
            // right), so the closed door is centred in its frame, while a turn of the hinge node
            // swings it about its outer edge.
            trap = Node(world, hinge, "Door", {-side * 1.1f, 0, 0});
            Part(world, trap, "Panel", PrimitiveMesh::Cube, {0, 1.2f, 0}, {2.2f, 2.4f, 0.16f}, kWood);
            for (float y : {0.5f, 1.9f})
                Part(world, trap, "Band", PrimitiveMesh::Cube, {0, y, -0.09f}, {2.1f, 0.14f, 0.03f},
                     kDarkSteel);
            Part(world, trap, "Knob", PrimitiveMesh::Sphere, {-side * 0.8f, 1.15f, -0.12f}, glm::vec3(0.14f),
                 {0.95f, 0.8f, 0.2f, 1});
            Trigger(trap, {2.2f, 2.4f, 0.5f}, {0, 1.2f, 0});
            // Both signs move the panel towards +z: from a right hinge it extends towards -x and
            // needs +100 degrees, and the left one mirrors this. The clip covers 55 degrees in the
            // first 0.3 s and the other 45 in 0.4 s, so the swing slows down.
            const glm::vec3 open{0, right ? 100.0f : -100.0f, 0};
            hinge->AddComponent<Engine::Animator>(
                Controller({Pose("Closed", "", AnimatedProperty::LocalEulerAngles, glm::vec3(0.0f)),
                            Clip("door_door", "", AnimatedProperty::LocalEulerAngles,
                                 {{0.0f, glm::vec3(0.0f)}, {0.3f, open * 0.55f}, {0.7f, open}})}));
            break;
        }
        case TypeTrap::Spike: {
            extra =
                Part(world, go, "Plate", PrimitiveMesh::Cube, {0, 0.06f, 0}, {1.9f, 0.12f, 1.3f}, kDarkSteel);
            trap = Node(world, go, "Spikes", {0, 0, 0});
            for (int row = 0; row < 2; ++row) {
                for (int i = -1; i <= 1; ++i) {
                    // Two rows of three cones. Centred at 0.52 and 0.8 high, they start at 0.12,
                    // the top of the plate.
                    Part(world, trap, "Spike", PrimitiveMesh::Cone,
                         {0.58f * static_cast<float>(i), 0.52f, row == 0 ? -0.3f : 0.3f},
                         {0.42f, 0.8f, 0.42f}, kSteel);
                }
            }
            Trigger(trap, {1.8f, 1.0f, 1.2f}, {0, 0.5f, 0});
            break;
        }
    }
    // The behaviour joins the box on the same object. For a door that is the panel's node, one
    // level below the hinge that has the Animator.
    auto* obstacle = trap->AddComponent<CubeObstacle>();
    obstacle->typeTrap = o.typeTrap;
    obstacle->hideObject = extra;
    obstacle->root = point;
}

void BuildBall(Engine::World& world, GameObject* go) {
    // The hop lifts the ball 1 unit and drops it, 0.8 s a hop; the loop point is the landing.
    constexpr float kHop = 0.8f, kHeight = 1.0f;
    std::vector<Engine::Keyframe> keys;
    for (int i = 0; i <= 8; ++i) {
        // The height 4s(1 - s) is a parabola: s = 0.25 gives 0.75 at 0.2 s, and s = 0.5 gives the
        // full 1.0 at 0.4 s. The first and last keys are both 0, so the loop has no jump.
        const float s = static_cast<float>(i) / 8.0f;
        keys.push_back({s * kHop, {0, 4.0f * kHeight * s * (1.0f - s), 0}});
    }
    // The clip writes this node's local position, so the ball is a child with an offset of its
    // own. That offset of 1.0 equals the ball's radius and would be lost if the clip moved the
    // ball itself; it keeps the ball resting on the ground at the bottom of the hop.
    GameObject* hop = Node(world, go, "Hop", {0, 0, 0});
    auto* animator = hop->AddComponent<Engine::Animator>(
        Controller({Clip("Hop", "", AnimatedProperty::LocalPosition, keys, {}, true)}));
    GameObject* ball = Part(world, hop, "Ball", PrimitiveMesh::Sphere, {0, 1.0f, 0}, glm::vec3(2.0f),
                            {0.9f, 0.3f, 0.55f, 1.0f});
    // The ball's scale of 2 applies to its children as well: 1.02 becomes 2.04 across, so both
    // stripes stand 0.02 out of the surface.
    Part(world, ball, "Band", PrimitiveMesh::Cylinder, {0, 0, 0}, {1.02f, 0.16f, 1.02f}, kWhite);
    Part(world, ball, "Ring", PrimitiveMesh::Cylinder, {0, 0, 0}, {1.02f, 0.16f, 1.02f},
         {0.98f, 0.85f, 0.2f, 1}, {90, 0, 0});
    ball->AddComponent<Engine::SphereCollider>()->SetTrigger(true);
    auto* sphere = ball->AddComponent<SphereObstacle>();
    sphere->hop = animator;
}

void BuildHand(Engine::World& world, GameObject* go, const TrackObject& o) {
    // A pole beside the track with a giant hand that sweeps across it at ankle-to-chest height.
    constexpr glm::vec3 kRest{5.6f, 1.0f, 0.0f};  // clear of a runner at the border (3.5)
    Part(world, go, "Pole", PrimitiveMesh::Cylinder, {6.4f, 1.4f, 0}, {0.3f, 2.8f, 0.3f}, kDarkSteel);
    GameObject* arm = Node(world, go, "Arm", {0, 0, 0});
    // The tracks address the child by the name Palm, which has to match the node created below.
    // Steal begins and ends at kRest, the pose Idle holds, so the states join without a jump. The
    // sweep covers 9.4 units in 0.4 s, waits 0.15 s on the far side and takes 0.5 s to return.
    auto* anim = arm->AddComponent<Engine::Animator>(
        Controller({Pose("Idle", "Palm", AnimatedProperty::LocalPosition, kRest),
                    Clip("Steal", "Palm", AnimatedProperty::LocalPosition,
                         {{0.0f, kRest},
                          {0.15f, {4.8f, 1.15f, 0}},
                          {0.55f, {-4.6f, 1.0f, 0}},
                          {0.7f, {-4.6f, 1.0f, 0}},
                          {1.2f, kRest}},
                         "Idle")}));
    GameObject* palm = Node(world, arm, "Palm", kRest);
    palm->transform().SetLocalScale(glm::vec3(1.3f));  // a giant's hand, not the runner's
    Part(world, palm, "Cuff", PrimitiveMesh::Cylinder, {0.75f, 0, 0}, {0.75f, 0.3f, 0.75f}, kWhite,
         {0, 0, 90});
    Part(world, palm, "Back", PrimitiveMesh::Cube, {0, 0, 0}, {0.9f, 0.9f, 0.35f}, kSkin);
    for (int i = 0; i < 4; ++i) {
        // The four fingers are stacked at heights 0.33, 0.11, -0.11 and -0.33, lying along x and
        // pointing the way the hand strikes.
        Part(world, palm, "Finger", PrimitiveMesh::Capsule,
             {-0.65f, 0.33f - 0.22f * static_cast<float>(i), 0}, {0.18f, 0.26f, 0.2f}, kSkin, {0, 0, 90});
    }
    Part(world, palm, "Thumb", PrimitiveMesh::Capsule, {-0.1f, 0.55f, -0.05f}, {0.2f, 0.22f, 0.2f}, kSkin,
         {0, 0, -30});
    palm->AddComponent<ObstacleHandCollider>();
    // At the palm's scale of 1.3 the box reaches 1.43 to the left of the palm and 0.91 to the
    // right. At rest its inner edge is at 4.17, outside the border at 3.5; at the far end it
    // covers -6.03 to -3.69, so a strike crosses the whole width. Changing the scale, the box or
    // the keys shifts these margins.
    Trigger(palm, {1.8f, 1.0f, 0.8f}, {-0.2f, 0, 0});
    // The work is split over two objects: ObstacleHandCollider moves with the palm and its box,
    // while ObstacleHand stays on the track object with the cooldown and the animator.
    auto* hand = go->AddComponent<ObstacleHand>();
    hand->coolDown = o.coolDown;
    hand->anim = anim;
}

void BuildDoorButton(Engine::World& world, GameObject* go) {
    Part(world, go, "Base", PrimitiveMesh::Cylinder, {0, 0.05f, 0}, {1.0f, 0.1f, 1.0f}, kDarkSteel);
    // The centre height 0.16 is repeated in both states below and has to change together with
    // them. Pressed down to 0.07, the cap still shows 0.04 above the base.
    Part(world, go, "Cap", PrimitiveMesh::Cylinder, {0, 0.16f, 0}, {0.75f, 0.14f, 0.75f},
         {0.92f, 0.16f, 0.14f, 1});
    // "btn_btn" presses the cap into its base and keeps it there.
    auto* anim = go->AddComponent<Engine::Animator>(
        Controller({Pose("Up", "Cap", AnimatedProperty::LocalPosition, {0, 0.16f, 0}),
                    Clip("btn_btn", "Cap", AnimatedProperty::LocalPosition,
                         {{0.0f, {0, 0.16f, 0}}, {0.15f, {0, 0.07f, 0}}})}));
    auto* button = go->AddComponent<OpenDoor>();
    // Only the button's own animator is known at this point; the doors it opens are added later by
    // LinkDoorButtons.
    button->animBtn = anim;
    Trigger(go, {1.1f, 0.6f, 1.1f}, {0, 0.3f, 0});
}

}  // namespace

// Fills an object that already exists with the parts and behaviours for its kind; cards and keys
// get nothing here. The kinds are listed without a default, so a compiler that warns about
// unhandled enum values will point out a new one.
void BuildObstacle(Engine::World& world, GameObject* go, const TrackObject& o) {
    switch (o.kind) {
        case TrackObjectKind::Gate:
            BuildGate(world, go, o);
            break;
        case TrackObjectKind::Thief:
            BuildThief(world, go);
            break;
        case TrackObjectKind::Axe:
            BuildAxe(world, go, o);
            break;
        case TrackObjectKind::Saw:
            BuildSaw(world, go, o);
            break;
        case TrackObjectKind::Trap:
            BuildTrap(world, go, o);
            break;
        case TrackObjectKind::Ball:
            BuildBall(world, go);
            break;
        case TrackObjectKind::Hand:
            BuildHand(world, go, o);
            break;
        case TrackObjectKind::DoorButton:
            BuildDoorButton(world, go);
            break;
        case TrackObjectKind::Card:
        case TrackObjectKind::Key:
            break;
    }
}

// Call this once, after the whole track is built, since a button can come before its door in the
// list. The doors are appended, so a second call would list each of them twice.
void LinkDoorButtons(GameObject* track, const std::vector<TrackObject>& objects) {
    // The track's children are the objects in authored order (ids may repeat other objects' names).
    if (track == nullptr) return;
    // Child i is taken to be object i. A different count shows that this pairing is broken, so
    // nothing is linked rather than the wrong doors. An equal count does not prove the order,
    // which the caller has to keep.
    if (track->childCount() != objects.size()) {
        Platform::Log::Error(
            "LinkDoorButtons: the track holds {} objects but the level lists {}; build every "
            "object with BuildTrackObject under the track first (door buttons open nothing)",
            track->childCount(), objects.size());
        return;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].kind != TrackObjectKind::DoorButton) continue;
        auto* button = track->child(i)->GetComponent<OpenDoor>();
        if (button == nullptr) continue;
        for (const std::string& id : objects[i].doors) {
            for (size_t j = 0; j < objects.size(); ++j) {
                // The search goes on after a match, so traps that share an id are all linked. An
                // id that belongs to no trap is passed over without a message.
                if (objects[j].id != id || objects[j].kind != TrackObjectKind::Trap) continue;
                // Of the traps built above, only a door has an Animator, on its hinge. A crate,
                // hammer or spike trap under a listed id therefore adds nothing to the button.
                if (auto* door = track->child(j)->GetComponentInChildren<Engine::Animator>(true)) {
                    button->animDoorList.emplace_back(door);
                }
            }
        }
    }
}

}  // namespace Kestrune
