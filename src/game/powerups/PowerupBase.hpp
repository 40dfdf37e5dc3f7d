#pragma once

#include "game/core/DesignTypes.hpp"

namespace game {

class Powerup;

// The effect of a powerup kind; the base does nothing when activated.
class PowerupBase {
public:
    virtual ~PowerupBase() = default;

    virtual void Activate() {}

    // Sets the back link to the powerup that owns this effect.
    void SetPowerupType(Powerup& _powerup) { powerup = &_powerup; }
    // A fresh copy of the owner's design entry.
    PowerupInfo powerupInfo() const;

protected:
    Powerup* powerup = nullptr; // the owner; it outlives its effect
};

} // namespace game
