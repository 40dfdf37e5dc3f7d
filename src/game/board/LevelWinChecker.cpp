/*
 * Waits for the top board to run empty once a check is requested, then announces the win and
 * destroys itself. A death or win event stops the wait and, through isLevelOver, keeps later
 * requests from starting another.
 */
#include "game/board/LevelWinChecker.hpp"

#include "engine/core/Scene.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/board/TopBoard.hpp"
#include "game/levels/LevelEvents.hpp"

namespace game {

void LevelWinChecker::Awake() {
    BoardEvents::Instance().onCheckForLevelWin.Subscribe(*this, &LevelWinChecker::OnCheckLevelWin);
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &LevelWinChecker::OnLevelDie);
    LevelEvents::Instance().onLevelWin.Subscribe(*this, &LevelWinChecker::OnLevelWin);
}

void LevelWinChecker::OnDestroy() {
    BoardEvents::Instance().onCheckForLevelWin.Unsubscribe(*this, &LevelWinChecker::OnCheckLevelWin);
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &LevelWinChecker::OnLevelDie);
    LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &LevelWinChecker::OnLevelWin);
}

void LevelWinChecker::Start() {
    topBoard = engine::Ref<TopBoard>(GetComponent<TopBoard>());
}

void LevelWinChecker::OnCheckLevelWin() {
    // A repeated request replaces the running watch, so two of them never wait side by side and
    // both announce the win.
    StopRoutine(watch);
    if (isLevelOver) {
        return;
    }
    watch = StartRoutine(WaitForStable());
}

void LevelWinChecker::OnLevelDie() {
    isLevelOver = true;
    StopRoutine(watch);
}

void LevelWinChecker::OnLevelWin() {
    isLevelOver = true;
    StopRoutine(watch);
}

engine::Routine LevelWinChecker::WaitForStable() {
    co_await engine::WaitUntil{[this] {
        // A missing board keeps the wait going; it does not count as an empty one.
        const TopBoard* board = topBoard.Get();
        return board != nullptr && board->IsEmpty();
    }};
    LevelEvents::Instance().SendOnLevelWin();
    GetScene().Destroy(*this);
}

} // namespace game
