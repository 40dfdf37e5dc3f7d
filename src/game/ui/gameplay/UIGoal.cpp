/*
 * Shows the state of one goal and answers each update with a short punch of the whole entry. The
 * count and the check mark exclude each other: a remaining 3 shows the number, a remaining 0 shows
 * the check.
 */
#include "game/ui/gameplay/UIGoal.hpp"

#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

void UIGoal::UpdateGoalUI(const std::string& _sprite, int _remaining) {
    if (engine::Image* image = goalImage.Get()) {
        image->texture = _sprite;
    }
    if (engine::Label* count = remainingCount.Get()) {
        count->SetText(std::to_string(_remaining));
        count->GetGameObject().SetActive(_remaining > 0);
    }
    if (engine::GameObject* check = checkIcon.Get()) {
        check->SetActive(_remaining < 1);
    }
    engine::GameObject* self = &GetGameObject();
    engine::Ref<engine::GameObject> bound(*self);
    engine::TweenManager::Of(GetScene())
        .PunchScale(*self, glm::vec3(0.2f), 0.2f, 5, 1.0f)
        .OnComplete([bound] {
            // Sets the scale back to exactly 1, so an update arriving during an earlier punch
            // leaves no lasting offset. The reference is tested because the entry may be gone by
            // then.
            if (engine::GameObject* live = bound.Get()) {
                live->GetTransform().SetLocalScale(glm::vec3(1.0f));
            }
        });
}

} // namespace game
