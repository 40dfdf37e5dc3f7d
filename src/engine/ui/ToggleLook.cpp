/*
 * Stores the flag, then activates one object and deactivates the other; unset references are
 * skipped.
 */
#include "engine/ui/ToggleLook.hpp"

namespace engine {

void ToggleLook::SetOn(bool _on) {
    isOn = _on;
    if (GameObject* on = onLook.Get()) {
        on->SetActive(isOn);
    }
    if (GameObject* off = offLook.Get()) {
        off->SetActive(!isOn);
    }
}

} // namespace engine
