#include "engine/physics/Physics.hpp"

#include "engine/core/Scene.hpp"

#include <glm/glm.hpp>

namespace engine {

bool IsLayerInMask(int _layer, LayerMask _layerMask) {
    return _layer >= 0 && _layer < 32 && (_layerMask & (LayerMask{1} << _layer)) != 0;
}

bool Raycast(const Scene& _scene, const Ray& _ray, float _maxDistance, RaycastHit& _hit,
             LayerMask _layerMask) {
    const float length = glm::length(_ray.direction);
    if (!(length > 0.0f) || !(_maxDistance >= 0.0f)) {
        return false;
    }
    const Ray unitRay{_ray.origin, _ray.direction / length};
    Collider* nearest = nullptr;
    float nearestDistance = _maxDistance;
    for (Collider* collider : _scene.FindComponents<Collider>()) {
        if (!collider->IsEnabled() || !IsLayerInMask(collider->GetGameObject().GetLayer(), _layerMask)) {
            continue;
        }
        const std::optional<float> distance = collider->Intersect(unitRay, nearestDistance);
        if (distance && (nearest == nullptr || *distance < nearestDistance)) {
            nearest = collider;
            nearestDistance = *distance;
        }
    }
    if (nearest == nullptr) {
        return false;
    }
    _hit.point = unitRay.GetPoint(nearestDistance);
    _hit.distance = nearestDistance;
    _hit.collider = Ref<Collider>(nearest);
    _hit.gameObject = Ref<GameObject>(&nearest->GetGameObject());
    return true;
}

} // namespace engine
