/*
 * Spends the charge through the owner, which stores and announces it.
 */
#include "game/powerups/PowerupShuffle.hpp"

#include "game/powerups/Powerup.hpp"

namespace game {

void PowerupShuffle::Activate() {
    powerup->RemovePowerup();
}

} // namespace game
