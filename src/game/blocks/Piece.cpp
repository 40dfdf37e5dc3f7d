/*
 * Tracks which cell a piece belongs to and animates it towards what the state already says.
 * MoveDown and PlayDestroyAnim change the state first and start the tween afterwards, so other
 * code sees the new cell or flag before the motion ends. Their completion callbacks hold a Ref and
 * test it, because the piece may be gone by then.
 */
#include "game/blocks/Piece.hpp"

#include "engine/core/Scene.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/board/TopBoard.hpp"
#include "game/board/TopCell.hpp"
#include "game/core/Approximately.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HapticPlayer.hpp"

namespace game {

void Piece::Start() {
    if (TopBoard* board = GetComponentInParent<TopBoard>()) {
        currentCell = engine::Ref<TopCell>(board->GetClosestCell(GetTransform().GetPosition()));
    }
}

TopCell* Piece::GetCurrentCell() const { return currentCell.Get(); }

CurveAnim Piece::moveAnim() const { return GameSettings::GetDesign().gameplay.dropPiece; }

void Piece::SetIsHidden(bool _hidden) {
    isHidden = _hidden;
    if (engine::GameObject* normal = normalVisual.Get()) {
        normal->SetActive(!_hidden);
    }
    if (engine::GameObject* hidden = hiddenVisual.Get()) {
        hidden->SetActive(_hidden);
    }
}

// _minZ is the height of the row to land on. With cells at z 2, 1 and 0, a piece on 2 called with
// 1 stops at the middle cell; if no cell below matches, the walk ends in null and the piece loses
// its cell.
void Piece::MoveDown(float _minZ) {
    TopCell* cell = currentCell.Get();
    while (cell != nullptr && !Approximately(cell->GetTransform().GetPosition().z, _minZ)) {
        cell = cell->DownCell();
    }
    currentCell = engine::Ref<TopCell>(cell);
    if (cell == nullptr) {
        return; // off the grid: stays where it is
    }
    isStable = false;
    // An earlier drop may still be running; two tweens would both write the position.
    moveTween.Kill();
    const CurveAnim anim = moveAnim();
    engine::Ref<Piece> self(*this);
    moveTween = engine::TweenManager::Of(GetScene()).Move(GetGameObject(), cell->GetTransform().GetPosition(), anim.time)
                    .SetEase(anim.curve)
                    .OnComplete([self] {
                        if (Piece* piece = self.Get()) {
                            piece->isStable = true;
                        }
                    });
}

void Piece::TryShow() {
    if (!isHidden) {
        return;
    }
    // The normal visual must be on before the pop, which grows to 1.1 and returns to 1 in 0.3
    // seconds.
    SetIsHidden(false);
    engine::Sequence pop = engine::TweenManager::Of(GetScene()).CreateSequence();
    pop.Append(engine::TweenManager::Of(GetScene()).Scale(GetGameObject(), glm::vec3(1.1f), 0.15f).SetEase(engine::Ease::OutQuad));
    pop.Append(engine::TweenManager::Of(GetScene()).Scale(GetGameObject(), glm::vec3(1.0f), 0.15f).SetEase(engine::Ease::InQuad));
}

void Piece::PlayDestroyAnim() {
    isDestroying = true;
    if (const engine::Template* effect = GameSettings::GetDesign().gameSkin().GetBreakParticles(matchingType)) {
        // The effect hangs on the piece's parent, so it neither shrinks nor disappears with the
        // piece.
        GetScene().Instantiate(*effect, GetGameObject().GetParent(), GetTransform().GetPosition());
    }
    engine::Ref<Piece> self(*this);
    engine::TweenManager::Of(GetScene()).Scale(GetGameObject(), glm::vec3(0.0f), 0.1f)
        .SetEase(engine::Ease::InOutBounce)
        .OnComplete([self] {
            Piece* piece = self.Get();
            if (piece == nullptr) {
                return;
            }
            piece->GetScene().Destroy(piece->GetGameObject());
            if (GameManager* manager = GameManager::Instance()) {
                manager->GetHapticPlayer().PlayVibration(GameSettings::GetDesign().vibrationDesign().collectPiece);
            }
        });
}

} // namespace game
