// Collision shapes in world space and the exact tests between them: bounds, overlap of every
// pair of box, sphere and capsule, and ray hits. Pure functions of plain values, so the physics
// world and tests use the same code. Touching (a gap of at most kTouchTolerance) counts as overlap.
#pragma once

#include <glm/glm.hpp>

namespace Kestrune::Engine {

enum class ColliderShape { Box, Sphere, Capsule };

// metres: shapes closer than this count as touching, so exact contact is reported on every machine
inline constexpr float kTouchTolerance = 1e-5f;

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

// A collider's shape placed in the world.
struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    glm::vec3 a{0.0f};     // sphere and box: centre; capsule: one end of the inner segment
    glm::vec3 b{0.0f};     // capsule: the other end of the inner segment (equal to a for a ball)
    float radius = 0.0f;   // sphere and capsule, metres
    glm::mat3 axes{1.0f};  // box: its unit axes as columns
    glm::vec3 half{0.0f};  // box: half the size along each axis, metres

    static WorldShape Sphere(const glm::vec3& centre, float r);
    static WorldShape Capsule(const glm::vec3& end0, const glm::vec3& end1, float r);
    static WorldShape Box(const glm::vec3& centre, const glm::vec3& halfSize,
                          const glm::mat3& unitAxes = glm::mat3(1.0f));

    bool IsFinite() const;
};

Aabb BoundsOf(const WorldShape& s);

// Exact for every pair except box-capsule, whose segment-to-box distance is found by a
// golden-section search on the (convex) distance along the segment: within 1e-7 of the segment's
// length, far below kTouchTolerance for shapes of game size.
bool Overlap(const WorldShape& s, const WorldShape& t);

// Nearest entry of a ray (unit direction) into the shape within maxDistance: distance along the
// ray and the surface normal there. A ray that starts inside the shape does not hit it (so a ray
// cast from inside a volume reports what lies beyond).
bool RayHit(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
            float& distance, glm::vec3& normal);

}  // namespace Kestrune::Engine
