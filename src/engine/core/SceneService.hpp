#pragma once

namespace engine {

class Scene;

// Steps of one frame at which scene services run (see Scene::Step).
enum class FramePhase {
    Input,    // before Start and Update: touches and keys of this frame
    Animate,  // after routines and delayed calls: tweens, animators, effects
    Late,     // after LateUpdate, before the end-of-frame routines
};

// A per-scene facility (input, tweens, physics, ...), owned by the scene and
// called at the frame phases it cares about.
class SceneService {
public:
    virtual ~SceneService() = default;
    virtual void OnFramePhase(Scene& /*_scene*/, FramePhase /*_phase*/) {}
};

} // namespace engine
