#pragma once

#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "game/core/DesignTypes.hpp"

namespace game {

// Press feedback of a button: shrinks to pressedScale while pressed and
// grows back on release, whether or not the button is interactable.
class ScaleDownButton : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler {
public:
    float pressedScale = 0.9f;
    CurveAnim scaleAnimCurve;
    engine::Tween scaleTween;
    float origScale = 1.0f;

    void OnPointerDown(const engine::PointerEvent& _event) override;
    void OnPointerUp(const engine::PointerEvent& _event) override;

protected:
    void Awake() override;

private:
    void ScaleTo(float _scale);
};

} // namespace game
