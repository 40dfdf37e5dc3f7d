/*
 * Each function asks the manager of the object's scene for a tween made of a getter, a setter, an
 * end value and a duration. The lambdas hold a plain pointer to the component, which is also
 * passed as the tween's target, so they may run only while that component lives.
 */
#include "engine/ui/UiTweens.hpp"

#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// _to is an absolute anchored position, not an offset from the current one.
Tween UiTweens::AnchorPos(RectTransform& _rect, const glm::vec2& _to, float _duration) {
    RectTransform* rect = &_rect;
    return TweenManager::Of(_rect.GetScene())
        .To<glm::vec2>(
            _rect, [rect] { return rect->GetAnchoredPosition(); },
            [rect](const glm::vec2& _value) { rect->SetAnchoredPosition(_value); }, _to, _duration);
}

Tween UiTweens::ColorTo(Graphic& _graphic, const Color& _to, float _duration) {
    Graphic* graphic = &_graphic;
    return TweenManager::Of(_graphic.GetScene())
        .To<glm::vec4>(
            _graphic, [graphic] { return graphic->color; },
            [graphic](const glm::vec4& _value) { graphic->color = _value; }, _to, _duration);
}

// Writes only the fourth colour component and leaves the other three alone. ColorTo writes all
// four, so running both on one graphic makes them compete for the alpha.
Tween UiTweens::Fade(Graphic& _graphic, float _alpha, float _duration) {
    Graphic* graphic = &_graphic;
    return TweenManager::Of(_graphic.GetScene())
        .To<float>(
            _graphic, [graphic] { return graphic->color.w; },
            [graphic](const float& _value) { graphic->color.w = _value; }, _alpha, _duration);
}

Tween UiTweens::Fade(CanvasGroup& _group, float _alpha, float _duration) {
    CanvasGroup* group = &_group;
    return TweenManager::Of(_group.GetScene())
        .To<float>(
            _group, [group] { return group->alpha; }, [group](const float& _value) { group->alpha = _value; },
            _alpha, _duration);
}

} // namespace engine
