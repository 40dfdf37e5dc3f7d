#pragma once

#include "game/ui/settings/SwitchButton.hpp"

namespace game {

// The sound switch: "SoundOn".
class SoundButton : public SwitchButton {
protected:
    bool IsOn() const override;
    void Switch(bool _on) override;
};

} // namespace game
