#pragma once

#include "engine/physics/Collider.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace engine {

class Transform;

// A box in its object's local space, carried by the full transform: rotation
// and scale make it an oriented (or sheared) box in the world.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const glm::vec3& _center, const glm::vec3& _size) : center(_center), size(_size) {}

    glm::vec3 center{0.0f}; // local
    glm::vec3 size{1.0f};   // local, full edge lengths

    std::optional<float> Intersect(const Ray& _ray, float _maxDistance) const override;

private:
    // The world-to-local matrix, kept while no transform up the chain changes.
    struct Placement {
        static constexpr std::size_t kMaxDepth = 8;
        std::array<const Transform*, kMaxDepth> chain{};
        std::array<std::uint32_t, kMaxDepth> versions{};
        std::size_t depth = 0; // 0: nothing kept
        bool isFlat = false;   // a zero scale flattens the box to nothing
        glm::mat4 worldToLocal{1.0f};
    };
    const Placement& CurrentPlacement() const;

    mutable Placement placement;
};

} // namespace engine
