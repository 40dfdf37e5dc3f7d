#pragma once

#include "engine/render/Color.hpp"
#include "engine/tween/Tween.hpp"

#include <glm/vec2.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

// Tweens of interface objects, on the scene's tween manager and bound to
// their component. Local position, scale and punch of the scale need nothing
// special: TweenManager::MoveLocal, Scale and PunchScale work on interface
// objects as they are, since the Transform is where they stand.
class UiTweens {
public:
    static Tween AnchorPos(RectTransform& _rect, const glm::vec2& _to, float _duration);
    static Tween ColorTo(Graphic& _graphic, const Color& _to, float _duration);
    static Tween Fade(Graphic& _graphic, float _alpha, float _duration);
    static Tween Fade(CanvasGroup& _group, float _alpha, float _duration);
};

} // namespace engine
