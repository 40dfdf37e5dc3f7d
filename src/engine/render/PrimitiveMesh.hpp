#pragma once

#include "engine/render/PrimitiveShape.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f}; // unit, pointing out of the surface
};

// Triangles of a built-in mesh. Seen from outside (the side the normals point
// to), every triangle runs counter-clockwise: (b - a) x (c - a) points out.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices; // three per triangle
};

// The low-poly geometry of each built-in shape, in the sizes PrimitiveShape
// names: Cube 1 on each side; Sphere 1 across; Cylinder and Capsule 1 across
// and 2 tall along y; Cone 1 across and 1 tall, tip at +y; Quad and Plane as
// stated there. Pure data: renderers upload it once.
MeshData BuildPrimitiveMesh(PrimitiveShape _shape);

} // namespace engine
