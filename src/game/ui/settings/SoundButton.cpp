#include "game/ui/settings/SoundButton.hpp"

#include "game/core/AudioPlayer.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SavedData.hpp"

namespace game {

bool SoundButton::IsOn() const {
    return SavedData::Instance().GetSoundOn();
}

void SoundButton::Switch(bool _on) {
    GameManager::Instance()->GetAudioPlayer().SetAudioOn(_on);
    SavedData::Instance().SetSoundOn(_on);
}

} // namespace game
