/*
 * Looks the entry up by the owner's kind, so SetPowerupType must be called before powerupInfo.
 */
#include "game/powerups/PowerupBase.hpp"

#include "game/core/GameSettings.hpp"
#include "game/powerups/Powerup.hpp"

namespace game {

PowerupInfo PowerupBase::powerupInfo() const {
    return GameSettings::GetDesign().GetPowerupInfo(powerup->GetPowerupType());
}

} // namespace game
