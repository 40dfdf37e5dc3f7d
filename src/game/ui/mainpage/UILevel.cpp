/*
 * Writes a level number into both looks and shows one of them. A level above the current display
 * level is locked: at 7, node 7 is open and node 8 is locked.
 */
#include "game/ui/mainpage/UILevel.hpp"

#include "game/core/SavedData.hpp"

namespace game {

void UILevel::SetLevel(int _level) {
    for (engine::Label* label : {unlockedLevel.Get(), lockedLevel.Get()}) {
        if (label != nullptr) {
            label->SetText(std::to_string(_level));
        }
    }
    const bool isLocked = _level > SavedData::Instance().GetCurrentDisplayLevel();
    if (engine::GameObject* look = locked.Get()) {
        look->SetActive(isLocked);
    }
    if (engine::GameObject* look = unlocked.Get()) {
        look->SetActive(!isLocked);
    }
}

} // namespace game
