#pragma once

#include "game/powerups/PowerupBase.hpp"

namespace game {

// The shuffle powerup: using it spends one charge and leaves the board as it is.
class PowerupShuffle : public PowerupBase {
public:
    void Activate() override;
};

} // namespace game
