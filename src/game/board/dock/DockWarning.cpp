/*
 * Moves a warning text to its end height while fading it out, then destroys its own object. Both
 * tweens run side by side in one sequence that Start sets up; without a text there is nothing to
 * play.
 */
#include "game/board/dock/DockWarning.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

void DockWarning::Start() {
    engine::WorldText* text = warning.Get();
    if (text == nullptr) {
        return;
    }
    engine::GameObject& textObject = text->GetGameObject();
    glm::vec3 risen = textObject.GetTransform().GetLocalPosition();
    // An end height in local space, not an amount added: from 0.5 with a distance of 1 the text
    // stops at 1.
    risen.y = distance;
    engine::Ref<engine::WorldText> target(*text);
    engine::Sequence sequence = engine::TweenManager::Of(GetScene()).CreateSequence();
    sequence.Append(engine::TweenManager::Of(GetScene()).MoveLocal(textObject, risen, moveAnim.time).SetEase(moveAnim.curve));
    sequence.Join(engine::TweenManager::Of(GetScene()).To(
                      *text, [target] { return target->color.w; }, [target](float _alpha) { target->color.w = _alpha; },
                      0.0f, moveAnim.time)
                      .SetEase(moveAnim.curve));
    // The object may be gone before the sequence completes; the callback then finds null and does
    // nothing.
    engine::Ref<DockWarning> self(*this);
    sequence.OnComplete([self] {
        if (DockWarning* live = self.Get()) {
            live->GetScene().Destroy(live->GetGameObject());
        }
    });
}

} // namespace game
