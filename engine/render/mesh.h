// Procedural meshes shared by every renderer: cube, sphere, capsule, cylinder, cone, plane and
// quad, built once on first use. Each has unit size (fits a 1 x 1 x 1 box centred on the origin;
// the capsule is 1 wide and 2 tall, the plane 10 x 10 on the XZ ground, the quad 1 x 1 in XY
// facing -Z, towards a camera that looks along +Z). Triangles wind so that cross(b - a, c - a)
// points out of the surface.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace Kestrune::Engine {

enum class PrimitiveMesh : uint8_t { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Count };

std::string_view PrimitiveMeshName(PrimitiveMesh mesh);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

// Levels of detail: 0 is the full mesh (16 segments around, 6 rings per half sphere), 1 a coarse
// one (6 segments, 2 rings) and 2 the coarsest (4 segments, 1 ring) for objects that cover few
// pixels, such as units far down the track. The cube's coarsest level has eight shared corners;
// planes and quads are the same at every level.
inline constexpr int kMeshLods = 3;

// The shared mesh of that kind and level of detail (built on first call, then the same object
// every time).
const MeshData& SharedMesh(PrimitiveMesh mesh, int lod = 0);
// Radius of the sphere round the origin that holds the mesh (for culling and detail choice).
float MeshRadius(PrimitiveMesh mesh);

}  // namespace Kestrune::Engine
