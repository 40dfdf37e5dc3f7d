/*
 * Keeps a scene's list of animators and advances the active ones once per frame, in the Animate
 * phase.
 */
#include "engine/animation/AnimatorSystem.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

// Created on first use, so a scene has one shared list.
AnimatorSystem& AnimatorSystem::Of(Scene& _scene) {
    if (AnimatorSystem* existing = _scene.GetService<AnimatorSystem>()) {
        return *existing;
    }
    return _scene.AddService<AnimatorSystem>();
}

void AnimatorSystem::Register(Animator& _animator) {
    animators.emplace_back(_animator);
}

void AnimatorSystem::OnFramePhase(Scene& _scene, FramePhase _phase) {
    if (_phase != FramePhase::Animate) {
        return;
    }
    // Dead references go first, so the count below covers only animators that still exist.
    std::erase_if(animators, [](const Ref<Animator>& _animator) { return !_animator; });
    const float deltaTime = _scene.GetTime().deltaTime;
    const std::size_t count = animators.size(); // ones created meanwhile wait for the next frame
    for (std::size_t index = 0; index < count; ++index) {
        Animator* animator = animators[index].Get();
        // A skipped animator stays listed and resumes where it stopped.
        if (animator != nullptr && animator->IsActiveAndEnabled() && !animator->IsDestroyPending()) {
            animator->Advance(deltaTime);
        }
    }
}

} // namespace engine
