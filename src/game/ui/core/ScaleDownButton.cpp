/*
 * Animates the button's scale on press and release, with one tween handle shared by both
 * directions.
 */
#include "game/ui/core/ScaleDownButton.hpp"

#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

void ScaleDownButton::Awake() {
    // Only x is kept, so release restores the same value on x and y.
    origScale = GetTransform().GetLocalScale().x;
}

void ScaleDownButton::OnPointerDown(const engine::PointerEvent& /*_event*/) {
    ScaleTo(pressedScale);
}

void ScaleDownButton::OnPointerUp(const engine::PointerEvent& /*_event*/) {
    ScaleTo(origScale);
}

void ScaleDownButton::ScaleTo(float _scale) {
    // A quick release would otherwise leave the press tween running against the new one.
    scaleTween.Kill();
    scaleTween = engine::TweenManager::Of(GetScene())
                     .Scale(GetGameObject(), glm::vec3(_scale, _scale, 0.0f), scaleAnimCurve.time)
                     .SetEase(scaleAnimCurve.curve);
}

} // namespace game
