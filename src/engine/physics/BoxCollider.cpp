#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Transform.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

std::optional<float> BoxCollider::Intersect(const Ray& _ray, float _maxDistance) const {
    const glm::mat4 localToWorld = GetTransform().GetLocalToWorldMatrix();
    if (std::abs(glm::determinant(glm::mat3(localToWorld))) < 1e-12f) {
        return std::nullopt; // flattened to nothing by a zero scale
    }
    // The transform is affine, so the ray parameter is the same in local space:
    // a hit found there lies at the same distance along the world ray.
    const glm::mat4 worldToLocal = glm::inverse(localToWorld);
    const glm::vec3 origin = glm::vec3(worldToLocal * glm::vec4(_ray.origin, 1.0f));
    const glm::vec3 direction = glm::vec3(worldToLocal * glm::vec4(_ray.direction, 0.0f));
    const glm::vec3 halfSize = glm::abs(size) * 0.5f;
    const glm::vec3 low = center - halfSize;
    const glm::vec3 high = center + halfSize;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float near = (low[axis] - origin[axis]) / direction[axis];
        float far = (high[axis] - origin[axis]) / direction[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
    if (enter > leave || enter < 0.0f || enter > _maxDistance) {
        return std::nullopt;
    }
    return enter;
}

} // namespace engine
