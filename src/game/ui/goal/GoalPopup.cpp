/*
 * Plays a fixed sequence each time it is enabled: half a second in, one second still, half a
 * second out, then the popup closes, two seconds in all. Without a panel no sequence starts, and
 * nothing here closes the popup.
 */
#include "game/ui/goal/GoalPopup.hpp"

#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/ui/core/MenuPopup.hpp"

namespace game {

void GoalPopup::Awake() {
    menuPopup = GetComponent<MenuPopup>();
}

void GoalPopup::OnEnable() {
    engine::RectTransform* panel = background.Get();
    if (panel == nullptr) {
        return;
    }
    engine::TweenManager& tweens = engine::TweenManager::Of(GetScene());
    // Held as a reference, not the raw pointer, because the popup may be destroyed before the
    // sequence ends.
    engine::Ref<MenuPopup> popup(menuPopup);
    tweens.CreateSequence()
        .Append(
            tweens.MoveLocal(panel->GetGameObject(), glm::vec3(0.0f), 0.5f).SetEase(engine::Ease::InOutBack))
        .AppendInterval(1.0f)
        .Append(tweens.MoveLocal(panel->GetGameObject(), glm::vec3(0.0f, -4000.0f, 0.0f), 0.5f)
                    .SetEase(engine::Ease::InOutBack))
        .OnComplete([popup] {
            if (MenuPopup* live = popup.Get()) {
                live->ClosePopup();
            }
        });
}

} // namespace game
