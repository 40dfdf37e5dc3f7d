/*
 * Keeps a flat list of a scene's colliders for ray casts. Each listed collider stores its own
 * index in worldSlot, so removal needs no search; it leaves a null that GetColliders closes up
 * later.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

PhysicsWorld& PhysicsWorld::Of(Scene& _scene) {
    if (PhysicsWorld* world = _scene.GetService<PhysicsWorld>()) {
        return *world;
    }
    PhysicsWorld& world = _scene.AddService<PhysicsWorld>();
    // Inactive ones are listed too, because they may be activated later without being added again;
    // Raycast filters them.
    for (Collider* collider : _scene.FindComponents<Collider>(IncludeInactive::Yes)) {
        world.Add(*collider);
    }
    return world;
}

void PhysicsWorld::OnComponentAdded(Component& _component) {
    if (auto* collider = dynamic_cast<Collider*>(&_component)) {
        Add(*collider);
    }
}

void PhysicsWorld::OnComponentRemoved(Component& _component) {
    if (auto* collider = dynamic_cast<Collider*>(&_component);
        collider != nullptr && collider->worldSlot >= 0) {
        // Clearing the entry instead of erasing it keeps the other colliders' slots valid.
        colliders[static_cast<std::size_t>(collider->worldSlot)] = nullptr;
        collider->worldSlot = -1;
        hasGaps = true;
    }
}

const std::vector<Collider*>& PhysicsWorld::GetColliders() {
    if (hasGaps) {
        std::size_t kept = 0;
        // Compacts in place and keeps the order: A, null, B becomes A, B, and B's slot changes
        // from 2 to 1.
        for (Collider* collider : colliders) {
            if (collider != nullptr) {
                collider->worldSlot = static_cast<int>(kept);
                colliders[kept++] = collider;
            }
        }
        colliders.resize(kept);
        hasGaps = false;
    }
    return colliders;
}

void PhysicsWorld::Add(Collider& _collider) {
    // A slot of 0 or more means already listed, so a second add does nothing.
    if (_collider.worldSlot >= 0) {
        return;
    }
    _collider.worldSlot = static_cast<int>(colliders.size());
    colliders.push_back(&_collider);
}

} // namespace engine
