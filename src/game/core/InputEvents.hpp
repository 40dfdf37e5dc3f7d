#pragma once

#include "engine/core/Event.hpp"
#include "game/core/GameTypes.hpp"

namespace game {

// Hub of the one-finger touch events; created on first use, kept for the process.
class InputEvents {
public:
    static InputEvents& Instance();

    engine::Event<> onTap;
    engine::Event<> onHold;
    engine::Event<> onRelease;
    engine::Event<Direction> onSwipe; // nothing raises it

    void SendOnTap();
    void SendOnHold();
    void SendOnRelease();
    void SendOnSwipe(Direction _direction);

private:
    InputEvents() = default;
};

} // namespace game
