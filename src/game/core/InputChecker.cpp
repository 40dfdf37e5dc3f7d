/*
 * Polls the input service once per Update and passes the first touch on to the InputEvents hub. A
 * touch has one phase at a time, so at most one of the three events is raised per update. The
 * scene must hold an InputSystem before Awake, because the service is dereferenced unchecked.
 */
#include "game/core/InputChecker.hpp"

#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/core/InputEvents.hpp"

namespace game {

engine::InputSystem& InputChecker::Input() const { return *GetScene().GetService<engine::InputSystem>(); }

void InputChecker::Awake() { Input().SetMultiTouchEnabled(false); }

void InputChecker::Update() {
    // Checked anew each time, so a finger lifted over the interface raises no release; listeners
    // cannot expect one after every tap.
    if (IsPointerOverUI()) {
        return;
    }
    InputEvents& events = InputEvents::Instance();
    if (IsTap()) {
        events.SendOnTap();
    }
    if (IsHold()) {
        events.SendOnHold();
    }
    if (IsRelease()) {
        events.SendOnRelease();
    }
}

bool InputChecker::IsPointerOverUI() const {
    const engine::InputSystem& input = Input();
    return input.TouchCount() > 0 && input.IsPointerOverInterface(input.GetTouch(0).fingerId);
}

bool InputChecker::IsTap() const {
    const engine::InputSystem& input = Input();
    return input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
}

bool InputChecker::IsHold() const {
    const engine::InputSystem& input = Input();
    if (input.TouchCount() == 0) {
        return false;
    }
    const engine::TouchPhase phase = input.GetTouch(0).phase;
    return phase == engine::TouchPhase::Moved || phase == engine::TouchPhase::Stationary;
}

// A cancelled touch counts as a release, so an interrupted hold still ends.
bool InputChecker::IsRelease() const {
    const engine::InputSystem& input = Input();
    if (input.TouchCount() == 0) {
        return false;
    }
    const engine::TouchPhase phase = input.GetTouch(0).phase;
    return phase == engine::TouchPhase::Canceled || phase == engine::TouchPhase::Ended;
}

} // namespace game
