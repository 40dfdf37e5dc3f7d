#pragma once

#include "game/ui/settings/SwitchButton.hpp"

namespace game {

// The vibration switch: "HapticOn"; the haptic player reads it at every vibration.
class HapticButton : public SwitchButton {
protected:
    bool IsOn() const override;
    void Switch(bool _on) override;
};

} // namespace game
