/*
 * Finds or adds one effect system per scene and holds references that do not keep the effects
 * alive. Each Animate phase first drops the empty references, then advances the remaining effects
 * in the order they registered.
 */
#include "engine/effects/ParticleEffectSystem.hpp"

#include "engine/core/Scene.hpp"
#include "engine/effects/ParticleEffect.hpp"

namespace engine {

ParticleEffectSystem& ParticleEffectSystem::Of(Scene& _scene) {
    if (ParticleEffectSystem* existing = _scene.GetService<ParticleEffectSystem>()) {
        return *existing;
    }
    return _scene.AddService<ParticleEffectSystem>();
}

void ParticleEffectSystem::Register(ParticleEffect& _effect) {
    effects.emplace_back(_effect);
}

void ParticleEffectSystem::OnFramePhase(Scene& _scene, FramePhase _phase) {
    if (_phase != FramePhase::Animate) {
        return;
    }
    std::erase_if(effects, [](const Ref<ParticleEffect>& _effect) { return !_effect; });
    const float deltaTime = _scene.GetTime().deltaTime;
    const std::size_t count = effects.size(); // ones created meanwhile wait for the next frame
    // Goes by index because a registration during the loop may reallocate the vector and
    // invalidate iterators.
    for (std::size_t index = 0; index < count; ++index) {
        ParticleEffect* effect = effects[index].Get();
        // Inactive or disabled effects stay listed and resume where they stopped.
        if (effect != nullptr && effect->IsActiveAndEnabled() && !effect->IsDestroyPending()) {
            effect->Advance(deltaTime);
        }
    }
}

} // namespace engine
