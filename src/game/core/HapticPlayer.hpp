#pragma once

#include "engine/core/Component.hpp"
#include "game/core/GameTypes.hpp"

namespace game {

// Plays a haptic preset at the game's key moments, unless vibration is off.
class HapticPlayer : public engine::Component {
public:
    void PlayVibration(PresetType _presetType);
};

} // namespace game
