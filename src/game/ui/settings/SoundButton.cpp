/*
 * Implements the settings switches: a press plays the click, flips the value and redraws both
 * looks from what is stored. The concrete switches supply only the reading and the writing.
 */
#include "game/ui/settings/SoundButton.hpp"

#include "game/core/AudioPlayer.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/SavedData.hpp"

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
    GameManager::Instance()->GetAudioPlayer().PlaySound(GameSettings::GetDesign().soundDesign().button);
    Switch(!IsOn());
    // Reads the value again instead of assuming the flip, so the looks follow the stored flag.
    SetToggles();
}

bool SoundButton::IsOn() const {
    return SavedData::Instance().GetSoundOn();
}

void SoundButton::Switch(bool _on) {
    // The player needs telling as well, as saving the flag alone does not call it.
    GameManager::Instance()->GetAudioPlayer().SetAudioOn(_on);
    SavedData::Instance().SetSoundOn(_on);
}

bool HapticButton::IsOn() const {
    return SavedData::Instance().GetHapticOn();
}

void HapticButton::Switch(bool _on) {
    SavedData::Instance().SetHapticOn(_on);
}

} // namespace game
