#pragma once

#include "engine/core/Component.hpp"
#include "engine/platform/Clock.hpp"
#include "game/core/DesignTypes.hpp"

#include <chrono>

namespace game {

// The player's lives: a lost level costs one, and they come back one refill
// period of wall-clock time after another, also while the game is closed.
// Every change is stored and flushed at once.
class Hearts : public engine::Component {
public:
    static constexpr const char* HeartsKey = "Hearts";
    static constexpr const char* LastCheckTimeKey = "LastCheckTime";

    int currentHearts = 0;
    engine::LocalTime lastTimeChecked{};

    bool IsLoaded() const { return isLoaded; }
    int CurrentHearts() const { return currentHearts; }
    bool IsFull() const;
    // Time left until the next life; zero when full, never negative.
    std::chrono::duration<float> NextHeartTimer() const;
    HeartsInfo heartsInfo() const;

    void AddHeart();
    void RemoveHeart();
    void Refill();
    void OnLevelDie();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool _paused) override;
    void OnDestroy() override;

private:
    void LoadHeartData();
    void SaveHeartData();
    engine::LocalTime Now() const;

    bool isLoaded = false;
};

} // namespace game
