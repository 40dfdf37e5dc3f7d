/*
 * Answers for one grid slot who its neighbours are and whether a piece stands there, and blinks
 * its material as a warning. Neighbours and pieces are looked up through the TopBoard found in
 * Start; before that, or with no such parent, the cell reports no neighbours and counts as empty.
 * StopWarning ends the blink and is also what the win and loss events lead to.
 */
#include "game/board/TopCell.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/board/TopBoard.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/LevelEvents.hpp"

namespace game {

void TopCell::Awake() {
    LevelEvents::Instance().onLevelWin.Subscribe(*this, &TopCell::OnLevelWin);
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &TopCell::OnLevelDie);
}

void TopCell::OnDestroy() {
    LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &TopCell::OnLevelWin);
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &TopCell::OnLevelDie);
}

void TopCell::Start() {
    board = engine::Ref<TopBoard>(GetComponentInParent<TopBoard>());
    if (engine::MeshRenderer* renderer = visual.Get()) {
        // Remembered because the warning tween writes to this material's colour, and StopWarning
        // needs the resting value to return to.
        originalColor = renderer->GetMaterial()->color;
    }
}

void TopCell::SetGridPosition(int _column, int _row) {
    column = _column;
    row = _row;
}

TopCell* TopCell::UpCell() const {
    TopBoard* top = board.Get();
    return top ? top->GetCell(column, row + 1) : nullptr;
}

TopCell* TopCell::DownCell() const {
    TopBoard* top = board.Get();
    return top ? top->GetCell(column, row - 1) : nullptr;
}

// The cell keeps no record of its piece: it asks the board with its own world position, so there
// is nothing here to update when pieces move.
bool TopCell::IsEmpty() const {
    TopBoard* top = board.Get();
    return top == nullptr || top->GetPiece(GetTransform().GetPosition()) == nullptr;
}

void TopCell::PlayWarning() {
    engine::MeshRenderer* renderer = visual.Get();
    if (renderer == nullptr) {
        return;
    }
    const GameplaySettings& gameplay = GameSettings::GetDesign().gameplay;
    // A repeated call must drop the running tween first, or two of them would write the same
    // colour.
    warningTween.Kill();
    engine::Ref<engine::MeshRenderer> target(*renderer);
    warningTween = engine::TweenManager::Of(GetScene())
                       .To(
                           *renderer, [target] { return target->GetMaterial()->color; },
                           [target](const glm::vec4& _color) { target->GetMaterial()->color = _color; },
                           gameplay.topCellDieWarningColor, gameplay.topCellDieWarningTime)
                       .SetLoops(-1, engine::LoopType::Yoyo)
                       .SetEase(engine::Ease::InOutSine);
}

void TopCell::StopWarning() {
    // Killing comes first: a tween still alive could overwrite the restored colour on its next
    // step.
    warningTween.Kill();
    if (engine::MeshRenderer* renderer = visual.Get()) {
        renderer->GetMaterial()->color = originalColor;
    }
}

} // namespace game
