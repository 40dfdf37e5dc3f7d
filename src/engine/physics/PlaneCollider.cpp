/*
 * Hits an endless plane from its upper side only, using the transform's up vector as the normal.
 */
#include "engine/physics/PlaneCollider.hpp"

#include "engine/core/Transform.hpp"

#include <glm/glm.hpp>

namespace engine {

std::optional<float> PlaneCollider::Intersect(const Ray& _ray, float _maxDistance) const {
    const glm::vec3 normal = GetTransform().Up();
    const float approach = glm::dot(_ray.direction, normal);
    if (approach >= -1e-9f) {
        return std::nullopt; // parallel, or coming from below
    }
    // From height 5 straight down, approach is -1 and the dot product -5, giving 5. A negative
    // result means the origin is below the plane.
    const float distance = glm::dot(GetTransform().GetPosition() - _ray.origin, normal) / approach;
    if (distance < 0.0f || distance > _maxDistance) {
        return std::nullopt;
    }
    return distance;
}

} // namespace engine
