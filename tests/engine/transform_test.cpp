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
    for (int i = 1; i <= 3; ++i)
        root->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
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

// A child's position read while it is out of date is computed without its matrix: it must be the
// matrix's own translation, bit for bit, whatever the poses above it (the trail and the physics
// compare such values exactly).
TEST(Transform, PositionReadWithoutTheMatrixIsTheMatrixTranslationExactly) {
    struct Pose {
        glm::vec3 position, euler, scale;
    };
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1.5f, -2.25f, 3.1f}, {10, 20, 30}, {1, 1, 1}},
        {{-7.3f, 0.1f, 12.9f}, {0, 137, 0}, {0.3f, 2.5f, 1.7f}},
        {{1e3f, -1e-3f, 0.7f}, {89.9f, -45, 181}, {-1, 0.5f, 3}},
        {{0.1f, 0.2f, 0.3f}, {33, 66, 99}, {0, 1, 1}},
    };
    World world;
    for (const Pose& a : poses) {
        for (const Pose& b : poses) {
            for (const Pose& c : poses) {
                GameObject* root = world.CreateObject("root");
                GameObject* mid = world.CreateObject("mid", root);
                GameObject* leaf = world.CreateObject("leaf", mid);
                root->transform().SetLocalPose(a.position, EulerDegrees(a.euler), a.scale);
                mid->transform().SetLocalPose(b.position, EulerDegrees(b.euler), b.scale);
                leaf->transform().SetLocalPose(c.position, EulerDegrees(c.euler), c.scale);
                const glm::vec3 early = leaf->transform().position();  // leaf and mid out of date
                const glm::vec3 fromMatrix(leaf->transform().localToWorldMatrix()[3]);
                EXPECT_EQ(early, fromMatrix);
                EXPECT_EQ(leaf->transform().position(), fromMatrix);  // and once up to date
                // The middle one read first, then the leaf moved alone.
                leaf->transform().SetLocalPosition(c.position * 2.0f);
                const glm::vec3 moved = leaf->transform().position();
                EXPECT_EQ(moved, glm::vec3(leaf->transform().localToWorldMatrix()[3]));
                world.Destroy(root);
            }
        }
        world.Frame(0.0);
    }
}

// The transform keeps its own link to the parent's transform: every way of giving an object a
// parent (making it, copying a tree, SetParent both ways) leaves the two in step.
TEST(Transform, ParentLinkFollowsEveryWayOfParenting) {
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b", a);
    a->transform().SetLocalPosition({1, 0, 0});
    b->transform().SetLocalPosition({0, 2, 0});
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);

    GameObject* copy = world.Instantiate(*a, b);  // a copy of a's tree under b
    GameObject* copiedB = copy->child(0);
    EXPECT_EQ(copy->transform().parent(), &b->transform());
    EXPECT_EQ(copiedB->transform().parent(), &copy->transform());
    ExpectNear(copiedB->transform().position(), {2, 4, 0});

    ASSERT_TRUE(copiedB->SetParent(nullptr, true));
    EXPECT_EQ(copiedB->transform().parent(), nullptr);
    ExpectNear(copiedB->transform().position(), {2, 4, 0});
    ASSERT_TRUE(copiedB->SetParent(a, false));  // its local pose (2, 4, 0) kept, now under a
    EXPECT_EQ(copiedB->transform().parent(), &a->transform());
    ExpectNear(copiedB->transform().position(), {3, 4, 0});
    a->transform().SetLocalPosition({5, 0, 0});
    ExpectNear(copiedB->transform().position(), {7, 4, 0});

    GameObject* root = world.Instantiate(*b, nullptr);  // a copy at the scene's root
    EXPECT_EQ(root->transform().parent(), nullptr);
    ExpectNear(root->transform().position(), {0, 2, 0});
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
    t.Rotate({0, 90, 0});               // now facing +X
    t.Rotate({90, 0, 0}, Space::Self);  // pitch about its own right axis (world -Z)
    ExpectNear(t.forward(), {0, -1, 0});
    t.SetRotation(glm::quat(1, 0, 0, 0));
    t.Rotate({0, 90, 0});
    t.Rotate({90, 0, 0}, Space::World);  // about world X: forward +X is unchanged
    ExpectNear(t.forward(), {1, 0, 0});
}

}  // namespace
}  // namespace Kestrune::Engine
