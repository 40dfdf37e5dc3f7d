#pragma once

namespace engine {
class UiRegistry;
}

namespace game {

// Registers the powerup button, its badge, the buy popup and the interface
// tutorial step with the screen templates' registry.
class PowerupUiTypes {
public:
    static void Register(engine::UiRegistry& _registry);
};

} // namespace game
