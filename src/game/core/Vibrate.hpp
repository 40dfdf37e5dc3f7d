#pragma once

#include "engine/core/Component.hpp"
#include "game/core/GameTypes.hpp"

namespace game {

// Plays one preset and removes itself at the end of the frame.
class Vibrate : public engine::Component {
public:
    void PlayVibration(PresetType _hapticPreset);
};

} // namespace game
