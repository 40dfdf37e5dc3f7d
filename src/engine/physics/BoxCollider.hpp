#pragma once

#include "engine/physics/Collider.hpp"

#include <glm/vec3.hpp>

namespace engine {

// A box in its object's local space, carried by the full transform: rotation
// and scale make it an oriented (or sheared) box in the world.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const glm::vec3& _center, const glm::vec3& _size) : center(_center), size(_size) {}

    glm::vec3 center{0.0f}; // local
    glm::vec3 size{1.0f};   // local, full edge lengths

    std::optional<float> Intersect(const Ray& _ray, float _maxDistance) const override;
};

} // namespace engine
