#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/SceneService.hpp"

#include <vector>

namespace engine {

class Animator;

// Advances every live, active and enabled animator of its scene in the
// Animate phase, by the frame's game time, in the order they were created.
// Animators sign up when they are created; the service comes with the first.
class AnimatorSystem : public SceneService {
public:
    // The scene's animator system, added on first use.
    static AnimatorSystem& Of(Scene& _scene);

    void Register(Animator& _animator);
    void OnFramePhase(Scene& _scene, FramePhase _phase) override;

private:
    std::vector<Ref<Animator>> animators;
};

} // namespace engine
