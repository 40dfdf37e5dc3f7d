/*
 * Gives senders and listeners one shared set of events, so neither needs to know the other; a Send
 * call without subscribers does nothing.
 */
#include "game/core/InputEvents.hpp"

namespace game {

InputEvents& InputEvents::Instance() {
    static InputEvents instance;
    return instance;
}

void InputEvents::SendOnTap() {
    if (onTap.HasSubscribers()) {
        onTap.Raise();
    }
}

void InputEvents::SendOnHold() {
    if (onHold.HasSubscribers()) {
        onHold.Raise();
    }
}

void InputEvents::SendOnRelease() {
    if (onRelease.HasSubscribers()) {
        onRelease.Raise();
    }
}

void InputEvents::SendOnSwipe(Direction _direction) {
    if (onSwipe.HasSubscribers()) {
        onSwipe.Raise(_direction);
    }
}

} // namespace game
