/*
 * Shows one powerup as a button and passes presses on to it. Awake looks the powerup up once by
 * kind, and the later steps work from that pointer, doing without it when it is null.
 */
#include "game/ui/powerup/UIPowerup.hpp"

#include "game/board/BoardEvents.hpp"
#include "game/core/GameManager.hpp"
#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupManager.hpp"
#include "game/ui/powerup/CountBadge.hpp"

#include <string>

namespace game {

void UIPowerup::Awake() {
    if (const GameManager* manager = GameManager::Instance()) {
        powerup = manager->GetPowerupManager().GetPowerup(powerupType);
    }
    if (CountBadge* badge = countBadge.Get()) {
        badge->SetPowerup(powerup);
    }
    if (powerup == nullptr) {
        GetGameObject().SetActive(false);
    }
}

void UIPowerup::OnEnable() {
    if (powerup == nullptr) {
        return;
    }
    if (engine::Label* label = unlockLevel.Get()) {
        label->SetText("LVL" + std::to_string(powerup->UnlockLevel()));
    }
    // The two looks get opposite values from one reading, so they cannot both be on.
    const bool unlocked = powerup->IsUnlocked();
    if (engine::GameObject* locked = lockedState.Get()) {
        locked->SetActive(!unlocked);
    }
    if (engine::GameObject* open = unlockedState.Get()) {
        open->SetActive(unlocked);
    }
}

void UIPowerup::OnPowerupButton() {
    // Sent before the powerup is used, and sent even when there is none.
    BoardEvents::Instance().SendOnTutorialUIClosed();
    if (powerup != nullptr) {
        powerup->Activate();
    }
}

} // namespace game
