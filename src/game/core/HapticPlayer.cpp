#include "game/core/HapticPlayer.hpp"

#include "game/core/SavedData.hpp"
#include "game/core/Vibrate.hpp"

namespace game {

void HapticPlayer::PlayVibration(PresetType _presetType) {
    if (!SavedData::Instance().GetHapticOn()) {
        return;
    }
    // Every vibration gets its own short-lived component.
    GetGameObject().AddComponent<Vibrate>().PlayVibration(_presetType);
}

} // namespace game
