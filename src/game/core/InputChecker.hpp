#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class InputSystem;
}

namespace game {

// Turns the first touch's phase into tap, hold and release events, and
// raises nothing while that touch is over the interface.
class InputChecker : public engine::Component {
protected:
    void Awake() override;
    void Update() override;

private:
    engine::InputSystem& Input() const;
    bool IsPointerOverUI() const;
    bool IsTap() const;
    bool IsHold() const;
    bool IsRelease() const;
};

} // namespace game
