#pragma once

namespace engine {

class Component;
class Scene;

// Steps of one frame at which scene services run (see Scene::Step).
enum class FramePhase {
    Input,   // before Start and Update: touches and keys of this frame
    Animate, // after routines and delayed calls: tweens, animators, effects
    Late,    // after LateUpdate, before the end-of-frame routines
};

// A per-scene facility (input, tweens, physics, ...), owned by the scene and
// called at the frame phases it cares about.
class SceneService {
public:
    virtual ~SceneService() = default;
    virtual void OnFramePhase(Scene& /*_scene*/, FramePhase /*_phase*/) {}
    // Every component added to the scene's objects, when it is attached.
    virtual void OnComponentAdded(Component& /*_component*/) {}
    // When its destruction takes effect, before it is deleted.
    virtual void OnComponentRemoved(Component& /*_component*/) {}
};

} // namespace engine
