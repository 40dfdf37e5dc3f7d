#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class TopBoard;

// Told by the dock that its hand-out is over, watches the top board frame by
// frame and announces the win as soon as no piece is left.
class LevelWinChecker : public engine::Component {
public:
    engine::Ref<TopBoard> topBoard;

    void OnCheckLevelWin();
    void OnLevelDie();
    void OnLevelWin();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForStable();

    engine::RoutineHandle watch;
    bool isLevelOver = false; // won or lost: the watch is never armed again
};

} // namespace game
