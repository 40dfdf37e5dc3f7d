/*
 * Passes level life-cycle messages from senders to handlers through one shared hub. A message sent
 * while nobody is subscribed is dropped and not kept for later, so handlers must subscribe before
 * it is sent.
 */
#include "game/levels/LevelEvents.hpp"

namespace game {

LevelEvents& LevelEvents::Instance() {
    // Never reset between levels or scenes, so a subscription lasts until its owner removes it.
    static LevelEvents instance;
    return instance;
}

void LevelEvents::SendOnStartLevel(bool _isRestart) {
    if (onStartLevel.HasSubscribers()) {
        onStartLevel.Raise(_isRestart);
    }
}

void LevelEvents::SendOnLoadLevel() {
    if (onLoadLevel.HasSubscribers()) {
        onLoadLevel.Raise();
    }
}

void LevelEvents::SendOnUnloadLevel(bool _unloadRef) {
    if (onUnloadLevel.HasSubscribers()) {
        onUnloadLevel.Raise(_unloadRef);
    }
}

void LevelEvents::SendOnLevelWin() {
    if (onLevelWin.HasSubscribers()) {
        onLevelWin.Raise();
    }
}

void LevelEvents::SendOnLevelDie() {
    if (onLevelDie.HasSubscribers()) {
        onLevelDie.Raise();
    }
}

void LevelEvents::SendOnLevelResume(bool _pause) {
    if (onLevelResume.HasSubscribers()) {
        onLevelResume.Raise(_pause);
    }
}

void LevelEvents::SendOnLevelCreated() {
    if (onLevelCreated.HasSubscribers()) {
        onLevelCreated.Raise();
    }
}

} // namespace game
