// Ray casts against layers, the nearest of several hits, triggers, bad rays, and the camera's
// screen-point ray.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// Places small sphere colliders in a world and checks what Raycast reports about them, then checks
// the camera ray by meeting it with the ground plane. Each of the first three tests builds its own
// Targets, so objects never carry over between them. Add gives each sphere a radius of 0.5, which
// is why expected distances are the centre distance minus 0.5. Log lines are counted by a
// LogCapture that has to exist before the calls it watches.
struct Targets {
    World world;
    // Initialised from world, so it must stay declared after it.
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    GameObject* Add(const char* name, glm::vec3 at, int layer, bool trigger) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(at);
        go->SetLayer(layer);
        go->AddComponent<SphereCollider>(0.5f)->SetTrigger(trigger);
        return go;
    }
};

// Mask 1<<9 | 1<<10 skips "near" and reaches "middle" at 6 - 0.5 = 5.5. "far" starts at 8.5, so a
// length of 8 falls short of it. "aside" has the smallest z but lies 4 units off the ray.
TEST(PhysicsRaycast, NearestHitOnTheMaskedLayers) {
    Targets t;
    t.Add("near", {0, 0, 3}, 8, false);
    t.Add("middle", {0, 0, 6}, 9, true);  // a trigger is hit too
    t.Add("far", {0, 0, 9}, 10, false);
    t.Add("aside", {4, 0, 1}, 8, false);
    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {kAllLayers, 100, "near", 2.5f}, {1u << 9 | 1u << 10, 100, "middle", 5.5f},
        {1u << 10, 100, "far", 8.5f},    {1u << 10, 8, nullptr, 0},  // beyond the length
        {1u << 3, 100, nullptr, 0},                                  // nothing on that layer
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = t.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr) << "mask " << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The ray starts at the origin along +Z, so the hit's z equals its distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
}

TEST(PhysicsRaycast, SeesCollidersWhereTheyAreNowNotAtTheLastStep) {
    Targets t;
    GameObject* target = t.Add("target", {0, 0, 3}, 0, false);
    t.world.Frame(0.02);
    // Moved after the frame with no further step: a stale position would give 2.5, not 6.5.
    target->transform().SetPosition({0, 0, 7});
    GameObject* spawned = t.Add("spawned", {0, 0, 20}, 0, false);
    RaycastHit hit;
    // Distance stays in world units: the direction's length of 2 must not halve it to 3.25.
    ASSERT_TRUE(t.physics.Raycast({0, 0, 0}, {0, 0, 2}, hit));  // any length of direction
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    target->GetComponent<SphereCollider>()->SetEnabled(false);
    ASSERT_TRUE(t.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), spawned);
}

TEST(PhysicsRaycast, BadRaysHitNothingWithOneLine) {
    Targets t;
    // Lies on the +Z line, so a miss there comes from the ray's own values.
    t.Add("target", {0, 0, 3}, 0, false);
    LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(t.physics.Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(t.physics.Raycast({0, std::nanf(""), 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(t.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Raycast"), 2);
}

TEST(PhysicsRaycast, ScreenPointToRayGoesThroughThePixel) {
    const glm::vec2 screen(1080, 1920);
    const float aspect = 1080.0f / 1920.0f;
    const glm::quat lookDown = EulerDegrees(90, 0, 0);  // camera +Z turned to -Y
    const glm::vec3 camera(0, 10, 0);
    struct Case {
        glm::vec2 pixel;
        glm::vec3 groundPoint;  // where the ray meets y = 0
    };
    // About 5.77 on the ground from height 10; times the aspect of 0.5625, the half width is about
    // 3.25.
    const float halfHeight = 10 * std::tan(glm::radians(30.0f));  // field of view 60
    const Case cases[] = {
        {{540, 960}, {0, 0, 0}},
        {{1080, 960}, {halfHeight * aspect, 0, 0}},  // right edge: +X
        {{540, 1920}, {0, 0, halfHeight}},           // top edge: camera up is world +Z here
        {{0, 0}, {-halfHeight * aspect, 0, -halfHeight}},
    };
    for (const Case& c : cases) {
        const Ray ray = ScreenPointToRay(c.pixel, screen, 60, aspect, camera, lookDown);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Solves origin.y + t * direction.y = 0; the centre pixel gives t = 10.
        const float t = -ray.origin.y / ray.direction.y;
        EXPECT_NEAR(glm::length(ray.GetPoint(t) - c.groundPoint), 0.0f, 1e-3f)
            << c.pixel.x << "," << c.pixel.y;
    }
    LogCapture log;
    // A zero screen size logs one error and still yields the camera's forward direction, here
    // straight down.
    const Ray bad = ScreenPointToRay({1, 1}, {0, 0}, 60, aspect, camera, lookDown);
    EXPECT_EQ(log.Count(LogLevel::Error, "ScreenPointToRay"), 1);
    EXPECT_NEAR(glm::length(bad.direction - glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace Kestrune::Engine
