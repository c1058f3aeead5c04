// Exact overlap and ray tests of world shapes: every shape pair overlapping, apart and touching.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/physics/shapes.h"
#include "engine/transform.h"

namespace Kestrune::Engine {
namespace {

// Checks Overlap, BoundsOf and RayHit on hand-placed spheres, capsules and boxes whose answers can
// be worked out on paper. Both tests are tables: a row holds the shapes and the expected result,
// and a loop runs it and prints the row's name on failure. Turned supplies the rotation matrix for
// boxes that are not axis-aligned, from Euler angles in degrees. The shapes are plain values, so
// no world or physics step is involved.
glm::mat3 Turned(float x, float y, float z) {
    return glm::mat3_cast(EulerDegrees(x, y, z));
}

TEST(Shapes, EveryPairOverlapsTouchesOrStaysApart) {
    using S = WorldShape;
    const S unitBox = S::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // The two points are the centres of the round caps, so the surface reaches from y = -1 to y =
    // 1. A sphere of radius 1 at y = 2 therefore just touches it.
    const S standing = S::Capsule({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f);  // a capsule of height 2 along Y
    struct Case {
        const char* what;
        S a, b;
        bool overlap;
    };
    // Touching counts as overlap: radii 1 + 1 at distance 2 is true, at 2.01 false. The sphere
    // near the box corner is only 0.4 away on each axis, but 0.4 * sqrt(3) = 0.69 exceeds its
    // radius of 0.6. The diagonal capsules run along x + z = 1.5, about 0.354 from the box edge,
    // which lies between the radii 0.2 and 0.4. For the turned box, 0.5 + 0.707 = 1.207 separates
    // 1.2 from 1.22.
    const Case cases[] = {
        {"sphere-sphere overlap", S::Sphere({0, 0, 0}, 1), S::Sphere({1.5f, 0, 0}, 1), true},
        {"sphere-sphere touching", S::Sphere({0, 0, 0}, 1), S::Sphere({2, 0, 0}, 1), true},
        {"sphere-sphere apart", S::Sphere({0, 0, 0}, 1), S::Sphere({2.01f, 0, 0}, 1), false},
        {"sphere-capsule beside the side", S::Sphere({1.25f, 0.3f, 0}, 0.75f), standing, true},
        {"sphere-capsule over the cap, touching", S::Sphere({0, 2, 0}, 1), standing, true},
        {"sphere-capsule over the cap, apart", S::Sphere({0, 2.02f, 0}, 1), standing, false},
        {"sphere-capsule lying, touching", S::Sphere({0.5f, 1, 0}, 0.5f),
         S::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f), true},
        {"sphere-capsule lying, apart", S::Sphere({0.5f, 1.02f, 0}, 0.5f),
         S::Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f), false},
        {"capsule-capsule upright, one above the other, apart", standing,
         S::Capsule({0.3f, 1.6f, 0}, {0.3f, 3, 0}, 0.5f), false},
        {"capsule-capsule crossing", standing, S::Capsule({-1, 0, 0.5f}, {1, 0, 0.5f}, 0.25f), true},
        {"capsule-capsule parallel touching", standing, S::Capsule({1, -0.5f, 0}, {1, 0.5f, 0}, 0.5f), true},
        {"capsule-capsule parallel apart", standing, S::Capsule({1.01f, -0.5f, 0}, {1.01f, 0.5f, 0}, 0.5f),
         false},
        {"capsule-capsule end to end apart", standing, S::Capsule({0, 1.6f, 0}, {0, 3, 0}, 0.5f), false},
        {"box-sphere on the face, touching", unitBox, S::Sphere({1, 0, 0}, 0.5f), true},
        {"box-sphere near the corner, apart", unitBox, S::Sphere({0.9f, 0.9f, 0.9f}, 0.6f), false},
        {"box-sphere sphere inside", unitBox, S::Sphere({0.1f, 0, 0}, 0.1f), true},
        {"box-capsule through the box", unitBox, S::Capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), true},
        {"box-capsule beside, touching", unitBox, S::Capsule({0.75f, -2, 0}, {0.75f, 2, 0}, 0.25f), true},
        {"box-capsule beside, apart", unitBox, S::Capsule({0.77f, -2, 0}, {0.77f, 2, 0}, 0.25f), false},
        {"box-capsule diagonal past the edge, apart", unitBox, S::Capsule({2, 0, -0.5f}, {-0.5f, 0, 2}, 0.2f),
         false},
        {"box-capsule diagonal past the edge, overlap", unitBox,
         S::Capsule({2, 0, -0.5f}, {-0.5f, 0, 2}, 0.4f), true},
        {"box-box face to face, touching", unitBox, S::Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        {"box-box apart", unitBox, S::Box({1.02f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        // Turned 45 degrees about Y its corner reaches 0.707 along X: the gap decides.
        {"box-box turned, corner in", unitBox, S::Box({1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, Turned(0, 45, 0)),
         true},
        {"box-box turned, corner out", unitBox, S::Box({1.22f, 0, 0}, {0.5f, 0.5f, 0.5f}, Turned(0, 45, 0)),
         false},
        // Both turned about different axes: an edge of one against an edge of the other.
        {"box-box both turned, apart", S::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Turned(45, 0, 0)),
         S::Box({1.0f, 0.95f, 0}, {0.5f, 0.5f, 0.5f}, Turned(0, 0, 45)), false},
        {"box-box both turned, overlap", S::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Turned(45, 0, 0)),
         S::Box({1.0f, 0.8f, 0}, {0.5f, 0.5f, 0.5f}, Turned(0, 0, 45)), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.what;
        // The answer must not depend on which shape comes first, also for mixed pairs such as box
        // and capsule.
        EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
        // Checked in one direction only, because bounds may overlap while the shapes are apart, as
        // with the sphere near the box corner.
        if (c.overlap) {
            EXPECT_TRUE(BoundsOf(c.a).Overlaps(BoundsOf(c.b)))
                << c.what << ": bounds must contain the shapes";
        }
    }
}

TEST(Shapes, RaysEnterAtTheSurfaceWithItsNormal) {
    using S = WorldShape;
    struct Case {
        const char* what;
        S shape;
        glm::vec3 origin, direction;
        bool hit;
        float distance;
        glm::vec3 normal;
    };
    // A ray starting inside the sphere reports no hit, and neither does a shape behind the origin.
    // The capsule cap tops out at y = 3 + 0.5, so a ray down from 10 travels 6.5. The turned box
    // has a half diagonal of sqrt(2), so its edge is met at about 1.586. The far box has its near
    // face at 29, past the length of 10 used for all rows.
    const Case cases[] = {
        {"sphere", S::Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        {"sphere missed", S::Sphere({0, 2, 5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"sphere behind", S::Sphere({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"from inside the sphere", S::Sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"capsule side",
         S::Capsule({0, 0, 5}, {0, 4, 5}, 0.5f),
         {0, 2, 0},
         {0, 0, 1},
         true,
         4.5f,
         {0, 0, -1}},
        {"capsule cap",
         S::Capsule({0, 1, 0}, {0, 3, 0}, 0.5f),
         {0, 10, 0},
         {0, -1, 0},
         true,
         6.5f,
         {0, 1, 0}},
        {"box face", S::Box({3, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, true, 2, {-1, 0, 0}},
        {"turned box corner",
         S::Box({3, 0, 0}, {1, 1, 1}, Turned(0, 45, 0)),
         {0, 0, 0},
         {1, 0, 0},
         true,
         3 - std::sqrt(2.0f),
         {}},  // an edge: either face's normal is right
        {"box beyond the length", S::Box({30, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a hit that leaves it unwritten fails the distance
        // check.
        float distance = -1;
        glm::vec3 normal(0);
        ASSERT_EQ(RayHit(c.shape, c.origin, c.direction, 10.0f, distance, normal), c.hit) << c.what;
        if (!c.hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
        // A zero normal in a row means that the direction is not checked, as on the box edge where
        // two faces meet.
        if (glm::length(c.normal) > 0) {
            EXPECT_NEAR(glm::length(normal - c.normal), 0.0f, 1e-3f) << c.what;
        }
    }
}

}  // namespace
}  // namespace Kestrune::Engine
