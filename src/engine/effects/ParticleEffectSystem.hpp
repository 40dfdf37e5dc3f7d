#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/SceneService.hpp"

#include <vector>

namespace engine {

class ParticleEffect;

// Advances every live, active and enabled particle effect of its scene in the
// Animate phase, by the frame's game time. Effects sign up when they are
// created; the service comes with the first.
class ParticleEffectSystem : public SceneService {
public:
    // The scene's effect system, added on first use.
    static ParticleEffectSystem& Of(Scene& _scene);

    void Register(ParticleEffect& _effect);
    void OnFramePhase(Scene& _scene, FramePhase _phase) override;

private:
    std::vector<Ref<ParticleEffect>> effects;
};

} // namespace engine
