/*
 * Finds the nearest collider along a ray. Raycast normalises the direction, walks the PhysicsWorld
 * list and lets each eligible collider test itself against the best distance so far. Exact ties go
 * to IsEarlierInScene, so the order in which colliders were added does not decide the result.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <glm/glm.hpp>

namespace engine {

namespace {

// Counts the ancestors, so a root has depth 0.
int DepthOf(const GameObject& _object) {
    int depth = 0;
    for (const GameObject* object = _object.GetParent(); object != nullptr; object = object->GetParent()) {
        ++depth;
    }
    return depth;
}

// Whether _a comes before _b in a depth-first walk of the scene: roots in
// order, an object's components before its children.
bool IsEarlierInScene(const Component& _a, const Component& _b) {
    const GameObject* objectA = &_a.GetGameObject();
    const GameObject* objectB = &_b.GetGameObject();
    if (objectA == objectB) {
        // Components of one object rank by their place in its component list.
        for (const auto& component : objectA->GetAllComponents()) {
            if (component.get() == &_a || component.get() == &_b) {
                return component.get() == &_a;
            }
        }
        return false;
    }
    // Both objects are lifted to the same depth first. If they meet on the way, one was an
    // ancestor of the other, and the ancestor comes first.
    int depthA = DepthOf(*objectA);
    int depthB = DepthOf(*objectB);
    for (; depthA > depthB; --depthA) {
        objectA = objectA->GetParent();
    }
    if (objectA == objectB) {
        return false; // _b sits on an ancestor of _a's object
    }
    for (; depthB > depthA; --depthB) {
        objectB = objectB->GetParent();
    }
    if (objectA == objectB) {
        return true;
    }
    // Climbs in step until both are siblings, whose indices decide. Two roots stop here too, as
    // both parents are null.
    while (objectA->GetParent() != objectB->GetParent()) {
        objectA = objectA->GetParent();
        objectB = objectB->GetParent();
    }
    return objectA->GetSiblingIndex() < objectB->GetSiblingIndex();
}

} // namespace

// The range check comes first because shifting a 32-bit value by a negative amount or by 32 or
// more is undefined.
bool IsLayerInMask(int _layer, LayerMask _layerMask) {
    return _layer >= 0 && _layer < 32 && (_layerMask & (LayerMask{1} << _layer)) != 0;
}

bool Raycast(const Scene& _scene, const Ray& _ray, float _maxDistance, RaycastHit& _hit,
             LayerMask _layerMask) {
    const float length = glm::length(_ray.direction);
    // Written as negated comparisons so that NaN is rejected along with a zero direction or a
    // negative distance.
    if (!(length > 0.0f) || !(_maxDistance >= 0.0f)) {
        return false;
    }
    // Intersect returns the ray parameter, which equals world distance only for a unit direction.
    const Ray unitRay{_ray.origin, _ray.direction / length};
    Collider* nearest = nullptr;
    float nearestDistance = _maxDistance;
    // The world only keeps a list of the scene's colliders; the scene itself is not changed.
    PhysicsWorld& world = PhysicsWorld::Of(const_cast<Scene&>(_scene));
    for (Collider* collider : world.GetColliders()) {
        if (collider == nullptr || !collider->IsActiveAndEnabled() ||
            !IsLayerInMask(collider->GetGameObject().GetLayer(), _layerMask)) {
            continue;
        }
        // Passing the best distance lets colliders drop farther hits themselves. The box and plane
        // tests still accept an equal distance, which the tie rule below needs.
        const std::optional<float> distance = collider->Intersect(unitRay, nearestDistance);
        // Of equally near ones, the first in scene order.
        if (distance && (nearest == nullptr || *distance < nearestDistance ||
                         (*distance == nearestDistance && IsEarlierInScene(*collider, *nearest)))) {
            nearest = collider;
            nearestDistance = *distance;
        }
    }
    if (nearest == nullptr) {
        return false;
    }
    // The hit is written only now, so a miss leaves the caller's value as it was.
    _hit.point = unitRay.GetPoint(nearestDistance);
    _hit.distance = nearestDistance;
    _hit.collider = Ref<Collider>(nearest);
    _hit.gameObject = Ref<GameObject>(&nearest->GetGameObject());
    return true;
}

} // namespace engine
