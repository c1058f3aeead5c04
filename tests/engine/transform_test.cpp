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

// A move marks the subtree below out of date once; the children are not visited again until one
// of them is read, and every later change still reaches what is read.
TEST(Transform, RepeatedMovesReachChildrenReadLaterAndTheirVersions) {
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* child = world.CreateObject("child", root);
    GameObject* grandchild = world.CreateObject("grandchild", child);
    child->transform().SetLocalPosition({0, 1, 0});
    grandchild->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(grandchild->transform().position(), {0, 1, 1});

    // Several moves of the root with nothing read in between.
    for (int i = 1; i <= 3; ++i) root->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
    ExpectNear(grandchild->transform().position(), {3, 1, 1});

    // A version read while the child is out of date, then another move: the version moves on.
    root->transform().SetLocalPosition({4, 0, 0});
    const uint32_t seen = grandchild->transform().version();
    root->transform().SetLocalPosition({5, 0, 0});
    EXPECT_NE(grandchild->transform().version(), seen);
    ExpectNear(grandchild->transform().position(), {5, 1, 1});

    // The middle one read alone, then the root moves twice: the grandchild, never read in
    // between, still follows.
    ExpectNear(child->transform().position(), {5, 1, 0});
    root->transform().SetLocalPosition({6, 0, 0});
    root->transform().SetLocalPosition({7, 0, 0});
    ExpectNear(grandchild->transform().position(), {7, 1, 1});

    // A child attached to a leaf that was moved and never read follows that leaf's next move.
    GameObject* leaf = world.CreateObject("leaf");
    leaf->transform().SetLocalPosition({0, 0, 9});
    leaf->transform().SetLocalPosition({0, 0, 10});
    GameObject* late = world.CreateObject("late", leaf);
    ExpectNear(late->transform().position(), {0, 0, 10});
    leaf->transform().SetLocalPosition({0, 0, 11});
    ExpectNear(late->transform().position(), {0, 0, 11});
    GameObject* moved = world.CreateObject("moved");
    ASSERT_TRUE(moved->SetParent(leaf, false));
    leaf->transform().SetLocalPosition({0, 0, 12});
    ExpectNear(moved->transform().position(), {0, 0, 12});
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
