/*
 * Holds the press and redraw steps shared by the switches, leaving the value itself to IsOn and
 * Switch.
 */
#include "game/ui/settings/SwitchButton.hpp"

#include "game/core/AudioPlayer.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"

namespace game {

void SwitchButton::SetToggles() {
    const bool on = IsOn();
    if (engine::GameObject* look = onLook.Get()) {
        look->SetActive(on);
    }
    if (engine::GameObject* look = offLook.Get()) {
        look->SetActive(!on);
    }
}

void SwitchButton::OnButton() {
    // The click is requested before Switch runs, so it goes out under the old setting.
    GameManager::Instance()->GetAudioPlayer().PlaySound(GameSettings::GetDesign().soundDesign().button);
    Switch(!IsOn());
    SetToggles();
}

} // namespace game
