#pragma once

#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Ray.hpp"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class GameObject;
class Scene;

// Layer masks: bit n stands for objects on layer n (0..31).
using LayerMask = std::uint32_t;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(LayerMask{1} << kIgnoreRaycastLayer);

struct RaycastHit {
    glm::vec3 point{0.0f}; // where the ray enters the collider, world space
    float distance = 0.0f; // from the ray's origin, world units
    Ref<Collider> collider;
    Ref<GameObject> gameObject; // the collider's object
};

// Casts the ray against every enabled collider on an active object whose layer
// is in _layerMask and fills _hit with the nearest hit within _maxDistance (the
// first in scene order among equals). False, with _hit untouched, on a miss.
bool Raycast(const Scene& _scene, const Ray& _ray, float _maxDistance, RaycastHit& _hit,
             LayerMask _layerMask = kDefaultRaycastLayers);

bool IsLayerInMask(int _layer, LayerMask _layerMask);

} // namespace engine
