/*
 * Builds each primitive shape in a table and checks its geometry without drawing it. For each
 * shape the vertices are walked once to test the normals and gather a bounding box, then the
 * indices are taken three at a time to test the winding of each triangle.
 */
#include "engine/render/PrimitiveMesh.hpp"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
    glm::vec3 size; // extent of the mesh's bounding box
};

// The flat shapes have a zero extent on one axis: the quad stands in the xy plane, the plane lies
// in xz.
const ShapeCase kShapes[] = {
    {PrimitiveShape::Cube, "Cube", {1.0f, 1.0f, 1.0f}},
    {PrimitiveShape::Sphere, "Sphere", {1.0f, 1.0f, 1.0f}},
    {PrimitiveShape::Cylinder, "Cylinder", {1.0f, 2.0f, 1.0f}},
    {PrimitiveShape::Capsule, "Capsule", {1.0f, 2.0f, 1.0f}},
    {PrimitiveShape::Quad, "Quad", {1.0f, 1.0f, 0.0f}},
    {PrimitiveShape::Plane, "Plane", {10.0f, 0.0f, 10.0f}},
    {PrimitiveShape::Cone, "Cone", {1.0f, 1.0f, 1.0f}},
};

} // namespace

// Back faces are culled, so a triangle wound the wrong way would vanish from
// the picture: every one must turn counter-clockwise toward its normals.
TEST(PrimitiveMesh, EveryTriangleFacesOutAndTheShapesHaveTheirSizes) {
    for (const ShapeCase& shapeCase : kShapes) {
        SCOPED_TRACE(shapeCase.name);
        const MeshData mesh = BuildPrimitiveMesh(shapeCase.shape);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);

        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 lowest(std::numeric_limits<float>::max());
        glm::vec3 highest(std::numeric_limits<float>::lowest());
        for (const MeshVertex& vertex : mesh.vertices) {
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
            lowest = glm::min(lowest, vertex.position);
            highest = glm::max(highest, vertex.position);
        }
        // The length of the difference folds the three axes into one check; an error on one of
        // them is enough to fail.
        EXPECT_NEAR(glm::length(highest - lowest - shapeCase.size), 0.0f, 1e-4f);
        // The two corners add up to twice the centre of the box, which is zero only for a centred
        // mesh.
        EXPECT_NEAR(glm::length(highest + lowest), 0.0f, 1e-4f); // centred on the origin

        for (std::size_t index = 0; index < mesh.indices.size(); index += 3) {
            ASSERT_LT(mesh.indices[index + 2], mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[index]];
            const MeshVertex& b = mesh.vertices[mesh.indices[index + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[index + 2]];
            // The cross product points to the side from which a, b, c run counter-clockwise:
            // (0,0,0), (1,0,0), (0,1,0) gives +z. Its length is twice the triangle's area, so zero
            // means a collapsed triangle.
            const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::length(facing), 0.0f) << "degenerate triangle " << index / 3;
            // On round shapes the corner normals differ from the face's own, so their sum serves
            // as the outward direction.
            EXPECT_GT(glm::dot(facing, a.normal + b.normal + c.normal), 0.0f) << "triangle " << index / 3;
        }
    }
}
