/*
 * Turns the pointer events sent to a button into runs of its action lists. A click first checks
 * the button's own flag, then each canvas group from the button up to the root.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine {

bool Button::IsEffectivelyInteractable() const {
    if (!interactable) {
        return false;
    }
    for (const GameObject* object = &GetGameObject(); object != nullptr; object = object->GetParent()) {
        for (const CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
            // A disabled group has no say, whatever its flag holds.
            if (group->IsEnabled() && !group->interactable) {
                return false;
            }
        }
    }
    return true;
}

void Button::OnPointerDown(const PointerEvent& /*_event*/) {
    // Set before the listeners run, so they already see IsPressed() as true.
    isPressed = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent& /*_event*/) {
    isPressed = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent& /*_event*/) {
    if (IsEffectivelyInteractable()) {
        onClick.Invoke();
    }
}

} // namespace engine
