#pragma once

#include "engine/core/Event.hpp"

namespace game {

// Hub that announces every change of a powerup's count; created on first use
// and kept for the process.
class PowerupEvents {
public:
    static PowerupEvents& Instance();

    engine::Event<> onPowerupCountChanged;

    void SendOnPowerupCountChanged();

private:
    PowerupEvents() = default;
};

} // namespace game
