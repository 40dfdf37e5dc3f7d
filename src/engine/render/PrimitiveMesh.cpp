/*
 * Builds vertex and index lists for the built-in shapes. BuildPrimitiveMesh picks a builder, which
 * starts from an empty MeshData and appends flat quads, discs or a surface of revolution to it.
 * Round shapes describe their outline as a bottom-up profile that AddRevolution sweeps about y.
 * The helpers append and index from the current vertex count, so parts can be combined in one
 * mesh, and they keep triangles counter-clockwise seen from the side the normals point to.
 */
#include "engine/render/PrimitiveMesh.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine {
namespace {

constexpr int kRoundSegments = 16; // around the y axis
constexpr int kSphereRings = 8;    // pole to pole
constexpr int kCapRings = 3;       // per capsule half-sphere

// Returns the new vertex's index. Indices are 16-bit, so a mesh must stay within 65536 vertices or
// they wrap; the normal must not be zero, as it is normalized here.
std::uint16_t AddVertex(MeshData& _mesh, const glm::vec3& _position, const glm::vec3& _normal) {
    _mesh.vertices.push_back(MeshVertex{_position, glm::normalize(_normal)});
    return static_cast<std::uint16_t>(_mesh.vertices.size() - 1);
}

void AddTriangle(MeshData& _mesh, std::uint16_t _a, std::uint16_t _b, std::uint16_t _c) {
    _mesh.indices.push_back(_a);
    _mesh.indices.push_back(_b);
    _mesh.indices.push_back(_c);
}

// A flat quad from four corners given counter-clockwise as seen from its front.
void AddQuad(MeshData& _mesh, const glm::vec3& _a, const glm::vec3& _b, const glm::vec3& _c,
             const glm::vec3& _d, const glm::vec3& _normal) {
    // The quad gets four vertices of its own, so its flat normal is not shared with neighbouring
    // faces and edges stay hard.
    const std::uint16_t a = AddVertex(_mesh, _a, _normal);
    const std::uint16_t b = AddVertex(_mesh, _b, _normal);
    const std::uint16_t c = AddVertex(_mesh, _c, _normal);
    const std::uint16_t d = AddVertex(_mesh, _d, _normal);
    AddTriangle(_mesh, a, b, c);
    AddTriangle(_mesh, a, c, d);
}

// Unit direction in the x-z plane: angle 0 is +x and a quarter turn is -z, which is
// counter-clockwise seen from above.
glm::vec3 Around(float _angle) {
    return {std::cos(_angle), 0.0f, -std::sin(_angle)};
}

// A surface of revolution about y from a profile of (radius, y, normal radius,
// normal y) points listed from the bottom up; smooth-shaded along the profile.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal; // (outward, up)
};

void AddRevolution(MeshData& _mesh, const std::vector<ProfilePoint>& _profile) {
    // Indices below are relative to this, so the surface can be appended to a mesh that already
    // has vertices.
    const auto first = static_cast<std::uint16_t>(_mesh.vertices.size());
    const int rows = static_cast<int>(_profile.size());
    for (const ProfilePoint& point : _profile) {
        // Runs one past the last segment: column 16 repeats the position of column 0, so the
        // strips below need no wrap-around.
        for (int segment = 0; segment <= kRoundSegments; ++segment) {
            const float angle = glm::two_pi<float>() * static_cast<float>(segment) / kRoundSegments;
            const glm::vec3 out = Around(angle);
            const glm::vec3 normal = out * point.normal.x + glm::vec3(0.0f, point.normal.y, 0.0f);
            // A profile normal of (0, 0) is replaced by +y, since normalizing a zero vector in
            // AddVertex would give NaN.
            AddVertex(_mesh, out * point.radius + glm::vec3(0.0f, point.y, 0.0f),
                      glm::length(normal) > 0.0f
                          ? normal
                          : glm::vec3(0.0f, point.normal.y >= 0.0f ? 1.0f : -1.0f, 0.0f));
        }
    }
    const int stride = kRoundSegments + 1;
    for (int row = 0; row + 1 < rows; ++row) {
        for (int segment = 0; segment < kRoundSegments; ++segment) {
            // Corners of one cell: a and b on this row, d and c above them. With first 0, row 1
            // and segment 2 give a = 19, b = 20, c = 37, d = 36.
            const auto a = static_cast<std::uint16_t>(first + row * stride + segment);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + stride + 1);
            const auto d = static_cast<std::uint16_t>(a + stride);
            // Angles grow counter-clockwise seen from +y, so a-b-c runs
            // counter-clockwise seen from outside.
            if (_profile[static_cast<std::size_t>(row)].radius > 0.0f) {
                AddTriangle(_mesh, a, b, c);
            }
            // On a row of radius 0 the points coincide, so the triangle with its edge there has no
            // area and is left out. The test is > 0 because the sine of float pi at a sphere's top
            // comes out slightly negative, not zero.
            if (_profile[static_cast<std::size_t>(row) + 1].radius > 0.0f) {
                AddTriangle(_mesh, a, c, d);
            }
        }
    }
}

// A flat disc at height _y facing up (+y) or down.
void AddDisc(MeshData& _mesh, float _radius, float _y, bool _facingUp) {
    const glm::vec3 normal(0.0f, _facingUp ? 1.0f : -1.0f, 0.0f);
    const std::uint16_t centre = AddVertex(_mesh, {0.0f, _y, 0.0f}, normal);
    const auto first = static_cast<std::uint16_t>(_mesh.vertices.size());
    for (int segment = 0; segment < kRoundSegments; ++segment) {
        const float angle = glm::two_pi<float>() * static_cast<float>(segment) / kRoundSegments;
        AddVertex(_mesh, Around(angle) * _radius + glm::vec3(0.0f, _y, 0.0f), normal);
    }
    for (int segment = 0; segment < kRoundSegments; ++segment) {
        const auto a = static_cast<std::uint16_t>(first + segment);
        // The modulo closes the fan: segment 15 joins rim vertex 15 back to rim vertex 0.
        const auto b = static_cast<std::uint16_t>(first + (segment + 1) % kRoundSegments);
        if (_facingUp) {
            AddTriangle(_mesh, centre, a, b);
        } else {
            // Swapping the rim vertices turns the winding over, to match the downward normal.
            AddTriangle(_mesh, centre, b, a);
        }
    }
}

// Six separate quads give 24 vertices and 36 indices, since a corner needs a different normal on
// each of its three faces.
MeshData Cube() {
    MeshData mesh;
    const float h = 0.5f;
    AddQuad(mesh, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(mesh, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(mesh, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(mesh, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    AddQuad(mesh, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(mesh, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    return mesh;
}

// Half-sphere rings from the bottom pole up (_lower) or from the equator up.
void AppendSphereRings(std::vector<ProfilePoint>& _profile, float _radius, float _centreY, int _firstRing,
                       int _lastRing, int _rings) {
    // Both ends are included, and _rings counts steps over the whole sphere from pole to pole.
    // With _rings 8, ring 0 is the bottom pole (outward 0, up -1) and ring 4 the equator (outward
    // 1, up 0).
    for (int ring = _firstRing; ring <= _lastRing; ++ring) {
        const float polar =
            glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(_rings); // 0 = bottom
        const float outward = std::sin(polar);
        const float up = -std::cos(polar);
        _profile.push_back(ProfilePoint{_radius * outward, _centreY + _radius * up, {outward, up}});
    }
}

MeshData Sphere() {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    AppendSphereRings(profile, 0.5f, 0.0f, 0, kSphereRings, kSphereRings);
    AddRevolution(mesh, profile);
    return mesh;
}

MeshData Capsule() {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    // The two halves are centred at y -0.5 and 0.5, so the poles reach -1 and 1. Both include the
    // equator ring, and the strip AddRevolution makes between those two rows is the straight wall.
    AppendSphereRings(profile, 0.5f, -0.5f, 0, kCapRings, kCapRings * 2);
    AppendSphereRings(profile, 0.5f, 0.5f, kCapRings, kCapRings * 2, kCapRings * 2);
    AddRevolution(mesh, profile);
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    // The side has horizontal normals and the discs bring their own rim vertices, so the light
    // breaks sharply at the rim.
    AddRevolution(mesh, {ProfilePoint{0.5f, -1.0f, {1.0f, 0.0f}}, ProfilePoint{0.5f, 1.0f, {1.0f, 0.0f}}});
    AddDisc(mesh, 0.5f, 1.0f, true);
    AddDisc(mesh, 0.5f, -1.0f, false);
    return mesh;
}

MeshData Cone() {
    MeshData mesh;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const glm::vec2 normal = glm::normalize(glm::vec2(1.0f, 0.5f));
    // The tip row has radius 0 but still holds 17 vertices, so the normal there differs from
    // segment to segment.
    AddRevolution(mesh, {ProfilePoint{0.5f, -0.5f, normal}, ProfilePoint{0.0f, 0.5f, normal}});
    AddDisc(mesh, 0.5f, -0.5f, false);
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    const float h = 0.5f;
    AddQuad(mesh, {h, -h, 0.0f}, {-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {0, 0, -1});
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    const float h = 5.0f;
    AddQuad(mesh, {-h, 0.0f, h}, {h, 0.0f, h}, {h, 0.0f, -h}, {-h, 0.0f, -h}, {0, 1, 0});
    return mesh;
}

} // namespace

MeshData BuildPrimitiveMesh(PrimitiveShape _shape) {
    switch (_shape) {
    case PrimitiveShape::Cube:
        return Cube();
    case PrimitiveShape::Sphere:
        return Sphere();
    case PrimitiveShape::Cylinder:
        return Cylinder();
    case PrimitiveShape::Capsule:
        return Capsule();
    case PrimitiveShape::Quad:
        return Quad();
    case PrimitiveShape::Plane:
        return Plane();
    case PrimitiveShape::Cone:
        return Cone();
    }
    // Reached for a value outside the enumerators; callers still get a drawable mesh.
    return Cube();
}

} // namespace engine
