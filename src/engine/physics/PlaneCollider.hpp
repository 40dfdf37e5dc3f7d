#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

// An infinite ground plane through its object's position, facing the object's
// +y. Like a ground it is hit from the side it faces only.
class PlaneCollider : public Collider {
public:
    std::optional<float> Intersect(const Ray& _ray, float _maxDistance) const override;
};

} // namespace engine
