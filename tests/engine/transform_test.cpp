// Transform: Euler order, world and local poses, parenting, LookAt.
#include <gtest/gtest.h>

#include "engine/world.h"

namespace Kestrune::Engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesTurnForwardAsALeftHandedWorldExpects) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 up;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // X applied before Y
        {{0, 90, 90}, {1, 0, 0}, {-0, 0, 0}},  // Z applied before Y
    };
    for (const Case& c : cases) {
        const glm::quat q = EulerDegrees(c.euler);
        ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
        if (glm::length(c.up) > 0) ExpectNear(q * glm::vec3(0, 1, 0), c.up);
        // Round trip through the decomposition.
        const glm::quat back = EulerDegrees(ToEulerDegrees(q));
        EXPECT_NEAR(std::abs(glm::dot(back, q)), 1.0f, 1e-5f);
    }
    ExpectNear(ToEulerDegrees(EulerDegrees(30, 200, 10)), {30, 200, 10}, 1e-3f);
    ExpectNear(ToEulerDegrees(EulerDegrees(-10, -90, 0)), {350, 270, 0}, 1e-3f);
}

TEST(Transform, ParentingKeepsOrResetsTheWorldPose) {
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});

    GameObject* a = world.CreateObject("a");
    a->transform().SetPosition({10, 0, 5});
    ASSERT_TRUE(a->SetParent(parent, true));
    ExpectNear(a->transform().position(), {10, 0, 5});
    ExpectNear(a->transform().localPosition(), {-2.5f, 0, 0});
    ExpectNear(a->transform().lossyScale(), {1, 1, 1});

    GameObject* b = world.CreateObject("b");
    b->transform().SetPosition({0, 0, 1});
    ASSERT_TRUE(b->SetParent(parent, false));
    ExpectNear(b->transform().localPosition(), {0, 0, 1});
    ExpectNear(b->transform().position(), {12, 0, 0});  // local +Z of a parent turned right is world +X

    // Moving the parent carries the children.
    parent->transform().Translate({0, 3, 0}, Space::World);
    ExpectNear(a->transform().position(), {10, 3, 5});
    ExpectNear(parent->transform().TransformPoint({0, 0, 1}), b->transform().position());
    ExpectNear(parent->transform().InverseTransformPoint(b->transform().position()), {0, 0, 1});
    ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST(Transform, LookAtAndRotateAboutOwnAxes) {
    World world;
    Transform& t = world.CreateObject("eye")->transform();
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, 11});
    ExpectNear(t.forward(), {0, 0, 1});
    t.LookAt({-9, 0, 1});
    ExpectNear(t.forward(), {-1, 0, 0});
    ExpectNear(t.up(), {0, 1, 0});
    t.LookAt(t.position());  // no direction: unchanged
    ExpectNear(t.forward(), {-1, 0, 0});

    t.SetRotation(glm::quat(1, 0, 0, 0));
    t.Rotate({0, 90, 0});            // now facing +X
    t.Rotate({90, 0, 0}, Space::Self);  // pitch about its own right axis (world -Z)
    ExpectNear(t.forward(), {0, -1, 0});
    t.SetRotation(glm::quat(1, 0, 0, 0));
    t.Rotate({0, 90, 0});
    t.Rotate({90, 0, 0}, Space::World);  // about world X: forward +X is unchanged
    ExpectNear(t.forward(), {1, 0, 0});
}

}  // namespace
}  // namespace Kestrune::Engine
