#pragma once

#include "engine/core/Component.hpp"

namespace game {

// The free restart: the same level again, no life spent, the saved level kept.
class RestartButton : public engine::Component {
public:
    void OnRestartButton();
    void Restart();
};

} // namespace game
