// Overlap and ray tests of world shapes (see shapes.h). Closest-point routines follow the
// standard constructions: segment-segment by clamped parameters, box-box by the separating axis
// test over the 15 axes of two oriented boxes.
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kestrune::Engine {

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float DistSqPointSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length has no direction to project on, so t stays 0 and the result is the
    // distance to a.
    float t = len2 > 0.0f ? glm::dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 d = p - (a + t * ab);
    return glm::dot(d, d);
}

// Squared distance between segments p1-q1 and p2-q2.
float DistSqSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kEps = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= kEps && e <= kEps) {
        return glm::dot(r, r);
    }
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// Squared distance from a point to an oriented box (0 inside).
float DistSqPointBox(const glm::vec3& p, const WorldShape& box) {
    // The axes are orthonormal, so the transpose is the inverse and brings the point into the
    // box's own frame.
    const glm::vec3 local = glm::transpose(box.axes) * (p - box.a);
    // Only the part beyond each face counts. With half sizes of 1 and local (3, 0.5, -2) the
    // excess is (2, 0, 1), squared distance 5.
    const glm::vec3 outside = glm::max(glm::abs(local) - box.half, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

float DistSqSegmentBox(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
    // The distance to a convex set is convex along a line, so golden-section search finds its minimum.
    auto f = [&](float t) { return DistSqPointBox(a + (b - a) * t, box); };
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    // The probes start at about 0.382 and 0.618. The golden ratio lets one of them be reused in
    // each narrower interval, so a step costs a single new evaluation.
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // Each step keeps 0.618 of the interval, and 34 steps leave about 8e-8 of it. A probe at
    // distance 0 is already inside the box, so the search can stop early.
    for (int i = 0; i < 34 && f1 > 0.0f && f2 > 0.0f; ++i) {
        // By convexity the minimum cannot lie beyond the worse probe, so that end is cut off.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = f(x2);
        }
    }
    // The ends are tested too, because the probes only approach 0 and 1 without reaching them.
    return std::min({f1, f2, f(0.0f), f(1.0f)});
}

bool BoxBox(const WorldShape& A, const WorldShape& B) {
    // Separating axis test; the small epsilon keeps near-parallel edge axes from false separation.
    constexpr float kEps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // R holds B's axes expressed in A's frame, which lets every projection below be built
            // from these nine dot products.
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            AbsR[i][j] = std::abs(R[i][j]) + kEps;
        }
    }
    const glm::vec3 d = B.a - A.a;
    const float t[3] = {glm::dot(d, A.axes[0]), glm::dot(d, A.axes[1]), glm::dot(d, A.axes[2])};
    const float* a = &A.half.x;
    const float* b = &B.half.x;
    const float tol = kTouchTolerance;
    // A's face normals. Aligned cubes of half size 0.5 with centres 1.2 apart on x are separated
    // here, since 1.2 exceeds 0.5 + 0.5.
    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::abs(t[i]) > a[i] + rb + tol) return false;
    }
    // B's face normals: the centre offset, known in A's frame, is projected onto each of B's axes
    // through R.
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j] + tol) return false;
    }
    // The nine cross products of an edge of A with an edge of B. They are not normalised, but the
    // distance and both radii carry the same length factor. Two boxes can pass all six face tests
    // and still be separated along one of these.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            const float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            const float dist = std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb + tol) return false;
        }
    }
    return true;
}

// Compares squares to avoid a square root; the tolerance is added to the radius before squaring.
bool Within(float distSq, float radius) {
    const float r = radius + kTouchTolerance;
    return distSq <= r * r;
}

// Ray against a ball; origin known to be outside.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 m = o - c;
    // With unit d the hit solves t * t + 2 * b * t + cc = 0. A ball of radius 1 centred 5 ahead
    // gives b = -5, cc = 24, disc = 1 and t = 4.
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    // The origin is outside and the ray points away from the centre, so both roots are behind it.
    if (cc > 0.0f && b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is the entry; rounding can push it just below 0 when the origin is almost
    // on the surface.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

// Both ends are set to the centre, because the upright shortcut in Overlap compares a and b for
// spheres as well.
WorldShape WorldShape::Sphere(const glm::vec3& centre, float r) {
    WorldShape s;
    s.kind = ColliderShape::Sphere;
    s.a = s.b = centre;
    s.radius = r;
    return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& end0, const glm::vec3& end1, float r) {
    WorldShape s;
    s.kind = ColliderShape::Capsule;
    s.a = end0;
    s.b = end1;
    s.radius = r;
    return s;
}

WorldShape WorldShape::Box(const glm::vec3& centre, const glm::vec3& halfSize, const glm::mat3& unitAxes) {
    WorldShape s;
    s.kind = ColliderShape::Box;
    s.a = s.b = centre;
    s.half = halfSize;
    s.axes = unitAxes;
    return s;
}

// Checks just the fields the kind uses, so a box's radius or a sphere's axes do not affect the
// answer.
bool WorldShape::IsFinite() const {
    if (kind != ColliderShape::Box) return Finite(a) && Finite(b) && std::isfinite(radius);
    return Finite(a) && Finite(half) && Finite(axes[0]) && Finite(axes[1]) && Finite(axes[2]);
}

// Gives the tight world-aligned bounds, without kTouchTolerance added.
Aabb BoundsOf(const WorldShape& s) {
    switch (s.kind) {
        case ColliderShape::Sphere:
            return {s.a - glm::vec3(s.radius), s.a + glm::vec3(s.radius)};
        case ColliderShape::Capsule:
            return {glm::min(s.a, s.b) - glm::vec3(s.radius), glm::max(s.a, s.b) + glm::vec3(s.radius)};
        case ColliderShape::Box: {
            // Each half axis adds its absolute extent. A box with half sizes of 1 turned 45
            // degrees about Y reaches about 1.414 on x and z and still 1 on y.
            const glm::vec3 e = glm::abs(s.axes[0]) * s.half.x + glm::abs(s.axes[1]) * s.half.y +
                                glm::abs(s.axes[2]) * s.half.z;
            return {s.a - e, s.a + e};
        }
    }
    return {};
}

bool Overlap(const WorldShape& s, const WorldShape& t) {
    // Order the pair so that each combination is handled once: box < sphere < capsule.
    auto rank = [](ColliderShape k) {
        return k == ColliderShape::Box ? 0 : k == ColliderShape::Sphere ? 1 : 2;
    };
    if (rank(s.kind) > rank(t.kind)) return Overlap(t, s);
    switch (s.kind) {
        case ColliderShape::Box:
            switch (t.kind) {
                case ColliderShape::Box:
                    return BoxBox(s, t);
                case ColliderShape::Sphere:
                    return Within(DistSqPointBox(t.a, s), t.radius);
                case ColliderShape::Capsule:
                    return Within(DistSqSegmentBox(t.a, t.b, s), t.radius);
            }
            break;
        case ColliderShape::Sphere:
        case ColliderShape::Capsule:
            // Upright capsules and balls (segments along Y, or points) are what crowds are made
            // of: their distance is the ground distance and the vertical gap, exactly.
            if (s.a.x == s.b.x && s.a.z == s.b.z && t.a.x == t.b.x && t.a.z == t.b.z) {
                const float dx = s.a.x - t.a.x, dz = s.a.z - t.a.z;
                const float gap =
                    std::max(0.0f, std::max(std::min(s.a.y, s.b.y), std::min(t.a.y, t.b.y)) -
                                       std::min(std::max(s.a.y, s.b.y), std::max(t.a.y, t.b.y)));
                return Within(dx * dx + dz * dz + gap * gap, s.radius + t.radius);
            }
            if (s.kind == ColliderShape::Sphere && t.kind == ColliderShape::Sphere) {
                return Within(glm::dot(s.a - t.a, s.a - t.a), s.radius + t.radius);
            }
            if (s.kind == ColliderShape::Sphere)
                return Within(DistSqPointSegment(s.a, t.a, t.b), s.radius + t.radius);
            return Within(DistSqSegmentSegment(s.a, s.b, t.a, t.b), s.radius + t.radius);
    }
    return false;
}

namespace {

// The ray's first entry into a ball closer than `best`, which it then becomes; none from inside.
bool RaySphereShape(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& best,
                    glm::vec3& normal) {
    if (glm::dot(o - s.a, o - s.a) <= s.radius * s.radius) return false;
    float t;
    if (RaySphere(s.a, s.radius, o, d, t) && t <= best) {
        best = t;
        normal = s.radius > 0.0f ? (o + d * t - s.a) / s.radius : -d;
        return true;
    }
    return false;
}

// The ray's first entry into a capsule closer than `best` (the side or either end cap).
bool RayCapsuleShape(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& best,
                     glm::vec3& normal) {
    if (DistSqPointSegment(o, s.a, s.b) <= s.radius * s.radius) return false;
    bool hit = false;
    // The side: an infinite cylinder about the segment, kept where the hit lies between the ends.
    const glm::vec3 axis = s.b - s.a;
    const float len = glm::length(axis);
    if (len > 0.0f) {
        const glm::vec3 u = axis / len;
        const glm::vec3 ao = o - s.a;
        const glm::vec3 dPerp = d - glm::dot(d, u) * u;
        const glm::vec3 oPerp = ao - glm::dot(ao, u) * u;
        const float qa = glm::dot(dPerp, dPerp);
        const float qb = glm::dot(oPerp, dPerp);
        const float qc = glm::dot(oPerp, oPerp) - s.radius * s.radius;
        const float disc = qb * qb - qa * qc;
        if (qa > 1e-12f && disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float along = glm::dot(ao + d * t, u);
            if (t >= 0.0f && t <= best && along >= 0.0f && along <= len) {
                best = t;
                normal = (oPerp + dPerp * t) / s.radius;
                hit = true;
            }
        }
    }
    // The two end caps.
    for (const glm::vec3& end : {s.a, s.b}) {
        float t;
        if (RaySphere(end, s.radius, o, d, t) && t <= best) {
            best = t;
            normal = (o + d * t - end) / s.radius;
            hit = true;
        }
    }
    return hit;
}

// The ray's entry into an oriented box (slab by slab in the box's own axes) closer than `best`.
bool RayBoxShape(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& best,
                 glm::vec3& normal) {
    const glm::mat3 inv = glm::transpose(s.axes);
    const glm::vec3 lo = inv * (o - s.a);
    const glm::vec3 ld = inv * d;
    if (std::abs(lo.x) <= s.half.x && std::abs(lo.y) <= s.half.y && std::abs(lo.z) <= s.half.z) return false;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = best;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ld[i]) < 1e-12f) {
            if (std::abs(lo[i]) > s.half[i]) return false;  // parallel to this slab and outside it
            continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i];
        float t2 = (s.half[i] - lo[i]) / ld[i];
        float sign = -1.0f;  // entering through the face on the negative side
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
    }
    // tExit starts at best, so an entry past best is already refused here.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > tExit) return false;
    best = tEnter;
    normal = s.axes[enterAxis] * enterSign;
    return true;
}

}  // namespace

bool RayHit(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float maxDistance, float& distance,
            glm::vec3& normal) {
    float best = maxDistance;
    bool hit = false;
    switch (s.kind) {
        case ColliderShape::Sphere:
            hit = RaySphereShape(s, o, d, best, normal);
            break;
        case ColliderShape::Capsule:
            hit = RayCapsuleShape(s, o, d, best, normal);
            break;
        case ColliderShape::Box:
            hit = RayBoxShape(s, o, d, best, normal);
            break;
    }
    if (hit) distance = best;
    return hit;
}

}  // namespace Kestrune::Engine
