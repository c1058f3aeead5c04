// The shared primitive meshes: closed outward-facing surfaces of the documented size, built once,
// with a coarser level of detail for round shapes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/mesh.h"

namespace Kestrune::Engine {
namespace {

TEST(Mesh, EveryPrimitiveFacesOutAndFitsItsSize) {
    struct Case {
        PrimitiveMesh mesh;
        // A flat shape has 0 on the axis it does not extend along.
        glm::vec3 size;  // extent of the bounds
    };
    const std::vector<Case> cases = {
        {PrimitiveMesh::Cube, {1, 1, 1}},    {PrimitiveMesh::Sphere, {1, 1, 1}},
        {PrimitiveMesh::Capsule, {1, 2, 1}}, {PrimitiveMesh::Cylinder, {1, 1, 1}},
        {PrimitiveMesh::Cone, {1, 1, 1}},    {PrimitiveMesh::Plane, {10, 0, 10}},
        {PrimitiveMesh::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        for (int lod = 0; lod < kMeshLods; ++lod) {
            SCOPED_TRACE(std::string(PrimitiveMeshName(c.mesh)) + " lod " + std::to_string(lod));
            const MeshData& m = SharedMesh(c.mesh, lod);
            // Compares addresses, not contents: a second request for the same shape and level must
            // return the very same object.
            EXPECT_EQ(&m, &SharedMesh(c.mesh, lod)) << "shared, built once";
            // Fatal, because the triangle loop below reads indices in threes and would run past
            // the end on a leftover one or two.
            ASSERT_EQ(m.indices.size() % 3, 0u);
            ASSERT_FALSE(m.indices.empty());
            // Six segments round a circle reach across only cos(30 degrees) of it along one axis;
            // four segments (a square) reach fully along both.
            const float tolerance = lod == 1 ? 0.14f : 0.02f;
            // At lod 1 a circle of diameter 1 can measure cos(30 degrees) = 0.866 along one axis,
            // 0.134 short and just inside the 0.14 allowed.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(m.boundsMax[axis] - m.boundsMin[axis], c.size[axis], tolerance);
            EXPECT_NEAR(glm::length((m.boundsMax + m.boundsMin) * 0.5f), 0.0f, 1e-4f)
                << "centred on the origin";
            float radius = 0.0f;
            for (const MeshVertex& v : m.vertices) {
                // Checking the vertices is enough: a triangle lies within any sphere that holds
                // its three corners.
                radius = std::max(radius, glm::length(v.position));
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            }
            EXPECT_LE(radius, MeshRadius(c.mesh) + 1e-3f) << "the culling sphere holds the mesh";
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const MeshVertex& a = m.vertices[m.indices[i]];
                const MeshVertex& b = m.vertices[m.indices[i + 1]];
                const MeshVertex& d = m.vertices[m.indices[i + 2]];
                // The cross product gives the side from which the corners run counter-clockwise:
                // (0,0,0), (1,0,0), (0,1,0) gives +z. It must lean the same way as the sum of the
                // corners' normals; swapping two indices flips its sign, and a triangle without
                // area gives 0 and fails too.
                const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
                ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f)
                    << "triangle " << i / 3 << " winds inwards";
            }
        }
    }
    EXPECT_LT(SharedMesh(PrimitiveMesh::Sphere, 1).indices.size(),
              SharedMesh(PrimitiveMesh::Sphere, 0).indices.size() / 2);
    EXPECT_LT(SharedMesh(PrimitiveMesh::Capsule, 2).indices.size(),
              SharedMesh(PrimitiveMesh::Capsule, 1).indices.size());
    // Eight vertices mean one normal for each corner, shared by the three faces that meet there,
    // so this level cannot have flat-shaded faces from its vertex normals.
    EXPECT_EQ(SharedMesh(PrimitiveMesh::Cube, 2).vertices.size(), 8u)
        << "the coarsest cube shares its corners";
}

}  // namespace
}  // namespace Kestrune::Engine
