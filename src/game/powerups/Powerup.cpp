/*
 * Keeps a count of charges in step with the preferences store and sends a use either to the effect
 * or to the buy popup. After construction the count changes only through SetCount, which stores it
 * and then announces it. Activate spends nothing itself: the effect takes the charge by calling
 * RemovePowerup through its back link.
 */
#include "game/powerups/Powerup.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/SavedData.hpp"
#include "game/powerups/PowerupBase.hpp"
#include "game/powerups/PowerupEvents.hpp"
#include "game/powerups/PowerupManager.hpp"

#include <limits>

namespace game {
namespace {
engine::PreferencesStore& Store() {
    return *GamePlatform::Get().preferences;
}
} // namespace

Powerup::Powerup(PowerupType _powerupType, std::unique_ptr<PowerupBase> _powerup)
    : powerup(std::move(_powerup)), powerupType(_powerupType),
      storageKey("Powerup_" + ToString(_powerupType)) {
    // The effect keeps this address, which stays valid because a Powerup can't be copied or moved.
    powerup->SetPowerupType(*this);
    info = GameSettings::GetDesign().GetPowerupInfo(powerupType);
    // Nothing is written until the first change.
    const engine::PreferencesStore& store = Store();
    count = store.HasKey(storageKey) ? store.GetInt(storageKey) : info.startPowerupCount;
}

Powerup::~Powerup() = default;

bool Powerup::IsUnlocked() const {
    return info.unlockLevel <= SavedData::Instance().GetCurrentDisplayLevel();
}

// A negative _count takes charges away and may lead below 0. At 2147483647, adding 1 gives
// 2147483648 in the wider type and is cut back to 2147483647.
void Powerup::AddPowerup(int _count) {
    // Plain addition would overflow past the largest int; it stops there instead.
    const long long sum = static_cast<long long>(count) + _count;
    const long long highest = std::numeric_limits<int>::max();
    const long long lowest = std::numeric_limits<int>::min();
    SetCount(static_cast<int>(sum > highest ? highest : (sum < lowest ? lowest : sum)));
}

void Powerup::RemovePowerup() {
    SetCount(count > 0 ? count - 1 : 0);
}

void Powerup::Activate() {
    if (count >= 1) {
        powerup->Activate();
        return;
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->GetPowerupManager().OpenBuyPopup(powerupType);
    }
}

void Powerup::SetCount(int _count) {
    count = _count;
    // Stored before the event goes out, so a subscriber finds the new value both here and in the
    // store.
    Store().SetInt(storageKey, count);
    PowerupEvents::Instance().SendOnPowerupCountChanged();
}

} // namespace game
