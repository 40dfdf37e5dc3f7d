/*
 * Reads and writes the vibration setting directly in the saved data, without a copy.
 */
#include "game/ui/settings/HapticButton.hpp"

#include "game/core/SavedData.hpp"

namespace game {

bool HapticButton::IsOn() const {
    return SavedData::Instance().GetHapticOn();
}

void HapticButton::Switch(bool _on) {
    SavedData::Instance().SetHapticOn(_on);
}

} // namespace game
