/*
 * Raises the count event through one shared hub, and only when it has subscribers.
 */
#include "game/powerups/PowerupEvents.hpp"

namespace game {

PowerupEvents& PowerupEvents::Instance() {
    static PowerupEvents instance;
    return instance;
}

void PowerupEvents::SendOnPowerupCountChanged() {
    if (onPowerupCountChanged.HasSubscribers()) {
        onPowerupCountChanged.Raise();
    }
}

} // namespace game
