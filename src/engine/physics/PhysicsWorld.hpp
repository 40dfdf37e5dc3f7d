#pragma once

#include "engine/core/SceneService.hpp"

#include <cstddef>
#include <vector>

namespace engine {

class Collider;
class Component;

// The colliders of one scene, told by the scene as they are added and
// destroyed, so a ray cast needs no walk over the scene. Created by the first
// ray cast, which picks up the colliders that exist by then.
class PhysicsWorld : public SceneService {
public:
    // The scene's world, made on first use.
    static PhysicsWorld& Of(Scene& _scene);

    void OnComponentAdded(Component& _component) override;
    void OnComponentRemoved(Component& _component) override;

    // Every live collider, in the order added; null entries are gaps.
    const std::vector<Collider*>& GetColliders();

private:
    void Add(Collider& _collider);

    std::vector<Collider*> colliders;
    bool hasGaps = false;
};

} // namespace engine
