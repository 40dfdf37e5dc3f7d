#pragma once

#include <glm/vec3.hpp>

namespace engine {

// A half-line in world space: the points origin + direction * t for t >= 0.
// Cameras make these with a unit direction; ray casts normalise any other.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float _distance) const { return origin + direction * _distance; }
};

} // namespace engine
