#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/Ray.hpp"

#include <optional>

namespace engine {

// A shape that ray casts can hit, placed by its object's transform. Only
// enabled colliders on active objects take part (see Raycast).
class Collider : public Component {
public:
    // Distance along the ray (unit direction) to where it enters the shape, when
    // that is within _maxDistance. A ray that starts inside the shape misses it.
    virtual std::optional<float> Intersect(const Ray& _ray, float _maxDistance) const = 0;

private:
    friend class PhysicsWorld;
    int worldSlot = -1; // place in the scene's PhysicsWorld
};

} // namespace engine
