#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class TopBoard;

// A burst of coloured confetti from its object the moment the level is won,
// so the win shows in the world and not only on a screen. Sits on top cells.
class WinBurst : public engine::Component {
public:
    float height = 0.4f; // above the object, world units

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<TopBoard> board;
    bool hasBurst = false;
};

} // namespace game
