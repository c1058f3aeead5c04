// Building the primitive meshes. Round shapes use 16 segments around (6 and 4 at the coarser
// levels of detail) and a few rings: smooth enough on a phone screen, cheap for thousands of instances.
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Kestrune::Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
public:
    explicit Builder(int segments) : segments_(segments) {}
    MeshData mesh;
    const int segments_;  // around round shapes
    uint16_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh.vertices.push_back({p, n, uv});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }
    // Adds the triangle turned so that it faces along `outward`.
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const glm::vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position,
                        pc = mesh.vertices[c].position;
        const glm::vec3 n = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
        if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0.0f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of (rings + 1) x (segments_ + 1) vertices from f(u, v) -> position, normal.
    template <class F>
    void Surface(int rings, F&& f, float v0 = 0.0f, float v1 = 1.0f) {
        const auto base = static_cast<uint16_t>(mesh.vertices.size());
        for (int r = 0; r <= rings; ++r) {
            const float v = v0 + (v1 - v0) * static_cast<float>(r) / static_cast<float>(rings);
            for (int s = 0; s <= segments_; ++s) {
                const float u = static_cast<float>(s) / segments_;
                auto [p, n] = f(u, v);
                Vertex(p, n, {u, 1.0f - v});
            }
        }
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments_; ++s) {
                const auto i = static_cast<uint16_t>(base + r * (segments_ + 1) + s);
                const auto j = static_cast<uint16_t>(i + segments_ + 1);
                // Skip the degenerate triangles at the poles.
                if (glm::length(mesh.vertices[i].position - mesh.vertices[i + 1].position) > 1e-6f)
                    Triangle(i, i + 1, j + 1);
                if (glm::length(mesh.vertices[j].position - mesh.vertices[j + 1].position) > 1e-6f)
                    Triangle(i, j + 1, j);
            }
        }
    }
    // A flat disc at height y facing `ny` (+1 up, -1 down).
    void Disc(float y, float radius, float ny) {
        const uint16_t centre = Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        const auto base = static_cast<uint16_t>(mesh.vertices.size());
        for (int s = 0; s <= segments_; ++s) {
            const float a = 2.0f * kPi * s / segments_;
            Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments_; ++s)
            Triangle(centre, static_cast<uint16_t>(base + s), static_cast<uint16_t>(base + s + 1));
    }
};

glm::vec3 Around(float u) {
    return {std::cos(2.0f * kPi * u), 0.0f, std::sin(2.0f * kPi * u)};
}

MeshData Cube() {
    Builder b(4);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            const glm::vec3 t1 = axis == 0 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
            const glm::vec3 t2 = glm::cross(n, t1);
            const glm::vec3 c = n * 0.5f;
            const uint16_t v0 = b.Vertex(c - t1 * 0.5f - t2 * 0.5f, n, {0, 0});
            const uint16_t v1 = b.Vertex(c + t1 * 0.5f - t2 * 0.5f, n, {1, 0});
            const uint16_t v2 = b.Vertex(c + t1 * 0.5f + t2 * 0.5f, n, {1, 1});
            const uint16_t v3 = b.Vertex(c - t1 * 0.5f + t2 * 0.5f, n, {0, 1});
            b.Quad(v0, v1, v2, v3);
        }
    }
    return b.mesh;
}

// Eight corners with diagonal normals: for boxes a few pixels across, where hard edges cannot be
// seen anyway and a third of the vertices is what counts.
MeshData CornerCube() {
    Builder b(4);
    uint16_t corner[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corner[i] = b.Vertex(p, glm::normalize(p), {(i & 1) ? 1.0f : 0.0f, (i & 2) ? 0.0f : 1.0f});
    }
    // Each face as the four corners with one coordinate fixed; Quad turns it outwards.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces)
        b.Quad(corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]]);
    return b.mesh;
}

MeshData Sphere(int segments, int rings) {
    Builder b(segments);
    b.Surface(2 * rings, [](float u, float v) {
        const float theta = kPi * v;  // 0 at the top
        const glm::vec3 n = Around(u) * std::sin(theta) + glm::vec3(0, std::cos(theta), 0);
        return std::pair{n * 0.5f, n};
    });
    return b.mesh;
}

MeshData Capsule(int segments, int rings) {
    Builder b(segments);
    // Radius 0.5, total height 2: hemispheres centred at y = +-0.5 joined by a cylinder. One grid of
    // 2 * rings + 2 rows: the two equator rows share their (horizontal) normals, so the straight
    // middle needs no rows of its own.
    const int rows = 2 * rings + 1;
    b.Surface(rows, [&](float u, float v) {
        const int r = static_cast<int>(std::lround(v * static_cast<float>(rows)));
        const bool top = r <= rings;
        const float theta =
            top ? kPi * 0.5f * static_cast<float>(r) / static_cast<float>(rings)
                : kPi * 0.5f * (1.0f + static_cast<float>(r - rings - 1) / static_cast<float>(rings));
        const glm::vec3 n = Around(u) * std::sin(theta) + glm::vec3(0, std::cos(theta), 0);
        return std::pair{n * 0.5f + glm::vec3(0, top ? 0.5f : -0.5f, 0), n};
    });
    return b.mesh;
}

MeshData Cylinder(int segments) {
    Builder b(segments);
    b.Surface(1, [](float u, float v) {
        const glm::vec3 n = Around(u);
        return std::pair{n * 0.5f + glm::vec3(0, 0.5f - v, 0), n};
    });
    b.Disc(0.5f, 0.5f, 1.0f);
    b.Disc(-0.5f, 0.5f, -1.0f);
    return b.mesh;
}

MeshData Cone(int segments) {
    Builder b(segments);
    // Apex at y = +0.5, base of radius 0.5 at y = -0.5; side normals lean up by atan(0.5).
    const float ny = 0.5f / std::sqrt(1.25f), nr = 1.0f / std::sqrt(1.25f);
    b.Surface(
        1,
        [&](float u, float v) {
            const glm::vec3 n = Around(u) * nr + glm::vec3(0, ny, 0);
            const glm::vec3 p = Around(u) * (0.5f * v) + glm::vec3(0, 0.5f - v, 0);
            return std::pair{p, n};
        },
        0.0f, 1.0f);
    b.Disc(-0.5f, 0.5f, -1.0f);
    return b.mesh;
}

MeshData Plane() {
    Builder b(4);
    const glm::vec3 n(0, 1, 0);
    const uint16_t v0 = b.Vertex({-5, 0, -5}, n, {0, 0});
    const uint16_t v1 = b.Vertex({5, 0, -5}, n, {1, 0});
    const uint16_t v2 = b.Vertex({5, 0, 5}, n, {1, 1});
    const uint16_t v3 = b.Vertex({-5, 0, 5}, n, {0, 1});
    b.Quad(v0, v1, v2, v3);
    return b.mesh;
}

MeshData QuadMesh() {
    Builder b(4);
    const glm::vec3 n(0, 0, -1);
    // uv (0, 0) at the top-left, as in the atlas.
    const uint16_t v0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 1});
    const uint16_t v1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 1});
    const uint16_t v2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 0});
    const uint16_t v3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 0});
    b.Quad(v0, v1, v2, v3);
    return b.mesh;
}

MeshData Build(PrimitiveMesh kind, int lod) {
    // Segments around and rings per half sphere, by level of detail.
    const int segments = lod == 0 ? 16 : lod == 1 ? 6 : 4;
    const int rings = lod == 0 ? 6 : lod == 1 ? 2 : 1;
    MeshData m;
    switch (kind) {
        case PrimitiveMesh::Cube:
            m = lod >= 2 ? CornerCube() : Cube();
            break;
        case PrimitiveMesh::Sphere:
            m = Sphere(segments, rings);
            break;
        case PrimitiveMesh::Capsule:
            m = Capsule(segments, rings);
            break;
        case PrimitiveMesh::Cylinder:
            m = Cylinder(segments);
            break;
        case PrimitiveMesh::Cone:
            m = Cone(segments);
            break;
        case PrimitiveMesh::Plane:
            m = Plane();
            break;
        case PrimitiveMesh::Quad:
        case PrimitiveMesh::Count:
            m = QuadMesh();
            break;
    }
    if (!m.vertices.empty()) {
        m.boundsMin = m.boundsMax = m.vertices[0].position;
        for (const MeshVertex& v : m.vertices) {
            m.boundsMin = glm::min(m.boundsMin, v.position);
            m.boundsMax = glm::max(m.boundsMax, v.position);
        }
    }
    return m;
}

}  // namespace

std::string_view PrimitiveMeshName(PrimitiveMesh mesh) {
    static constexpr std::array<std::string_view, 8> kNames = {"Cube", "Sphere", "Capsule", "Cylinder",
                                                               "Cone", "Plane",  "Quad",    "?"};
    return kNames[static_cast<size_t>(mesh) < kNames.size() ? static_cast<size_t>(mesh) : kNames.size() - 1];
}

const MeshData& SharedMesh(PrimitiveMesh mesh, int lod) {
    constexpr size_t kKinds = static_cast<size_t>(PrimitiveMesh::Count);
    // Built together on first use; static initialisation is thread-safe.
    static const std::array<MeshData, kKinds* kMeshLods> meshes = [] {
        std::array<MeshData, kKinds * kMeshLods> all;
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = Build(static_cast<PrimitiveMesh>(i % kKinds), static_cast<int>(i / kKinds));
        return all;
    }();
    size_t i = static_cast<size_t>(mesh);
    if (i >= kKinds) i = static_cast<size_t>(PrimitiveMesh::Cube);
    const size_t level = lod <= 0 ? 0 : lod >= kMeshLods ? kMeshLods - 1 : static_cast<size_t>(lod);
    return meshes[level * kKinds + i];
}

float MeshRadius(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return 0.8661f;  // half the diagonal of the unit cube
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f;
        case PrimitiveMesh::Cylinder:
        case PrimitiveMesh::Cone:
            return 0.7072f;
        case PrimitiveMesh::Plane:
            return 7.0711f;
        case PrimitiveMesh::Quad:
            return 0.7072f;
        case PrimitiveMesh::Count:
            break;
    }
    return 1.0f;
}

}  // namespace Kestrune::Engine
