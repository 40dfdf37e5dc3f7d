#pragma once

#include "engine/core/Event.hpp"

namespace game {

// Hub of the level life cycle. Created on first use and kept for the life of
// the process; raisers and handlers meet only here.
class LevelEvents {
public:
    static LevelEvents& Instance();

    engine::Event<bool> onStartLevel;   // isRestart
    engine::Event<> onLoadLevel;
    engine::Event<bool> onUnloadLevel;  // unloadRef
    engine::Event<> onLevelWin;
    engine::Event<> onLevelDie;
    engine::Event<bool> onLevelResume;  // pause; nothing raises or handles it
    engine::Event<> onLevelCreated;

    // Each raises its event only when it has subscribers.
    void SendOnStartLevel(bool _isRestart);
    void SendOnLoadLevel();
    void SendOnUnloadLevel(bool _unloadRef);
    void SendOnLevelWin();
    void SendOnLevelDie();
    void SendOnLevelResume(bool _pause);
    void SendOnLevelCreated();

private:
    LevelEvents() = default;
};

} // namespace game
