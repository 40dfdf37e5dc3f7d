#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Board component for the shuffle powerup's effect on the board. The effect
// changes nothing yet, and no board carries this component.
class Shuffle : public engine::Component {
public:
    void ShuffleBoard() {}
};

} // namespace game
