/*
 * Keeps the board's pieces in columns, front piece first, and moves them toward the lowest row as
 * others disappear. SetPieces must come before any update, and the two lists given to it must
 * outlive their use here, since only their addresses are kept. UpdatePieces drops vanished pieces
 * and advances all columns together, while a piece taken by a dock character advances its own
 * column alone. Both then restart one waiting routine, which, once nothing moves, declares the win
 * or the loss, or else refreshes the warnings and asks for the check of leftover characters.
 */
#include "game/board/TopBoard.hpp"

#include "engine/core/Scene.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/TopBoardCutHandler.hpp"
#include "game/board/TopCell.hpp"
#include "engine/core/Log.hpp"
#include "game/core/Approximately.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HapticPlayer.hpp"
#include "game/levels/LevelEvents.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace game {
namespace {

float WorldZ(const Piece& _piece) {
    return _piece.GetTransform().GetPosition().z;
}

} // namespace

void TopBoard::Awake() {
    BoardEvents::Instance().onCut.Subscribe(*this, &TopBoard::OnCut);
    BoardEvents::Instance().onPieceDestroyedByDockCharacter.Subscribe(
        *this, &TopBoard::OnPieceDestroyedByDockCharacter);
    LevelEvents::Instance().onLevelWin.Subscribe(*this, &TopBoard::OnLevelWin);
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &TopBoard::OnLevelDie);
}

void TopBoard::OnDestroy() {
    BoardEvents::Instance().onCut.Unsubscribe(*this, &TopBoard::OnCut);
    BoardEvents::Instance().onPieceDestroyedByDockCharacter.Unsubscribe(
        *this, &TopBoard::OnPieceDestroyedByDockCharacter);
    LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &TopBoard::OnLevelWin);
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &TopBoard::OnLevelDie);
}

void TopBoard::OnLevelWin() {
    // Either flag keeps WaitForStable from sending a second win, and isLevelOver also holds back a
    // loss.
    willWin = true;
    isLevelOver = true;
}

void TopBoard::Start() {
    boardData = GetComponent<BoardData>();
}

// While willDie is set the board never counts as stable, so no piece is handed out and a newly
// started settle wait does not get past its first line. References to destroyed pieces are
// skipped.
bool TopBoard::IsStable() const {
    if (willDie) {
        return false;
    }
    if (pieces == nullptr) {
        return true;
    }
    return std::all_of(pieces->begin(), pieces->end(), [](const engine::Ref<Piece>& piece) {
        const Piece* live = piece.Get();
        return live == nullptr || live->IsStable();
    });
}

// Goes by whether the objects still exist: a piece in the middle of being destroyed counts here,
// although CleanUpGrid already drops it from the columns.
bool TopBoard::IsEmpty() const {
    if (pieces == nullptr) {
        return true;
    }
    return std::none_of(pieces->begin(), pieces->end(),
                        [](const engine::Ref<Piece>& piece) { return piece.IsAlive(); });
}

float TopBoard::distance() const {
    return boardData ? boardData->TopStep() : 0.0f;
}

void TopBoard::SetPieces(std::vector<engine::Ref<Piece>>& _pieces, TopGrid& _topGrid) {
    pieces = &_pieces;
    topGrid = &_topGrid;
    // Columns by exact x, left to right; each front piece first, layout order among equal z.
    std::map<float, PieceColumn> columns;
    // The key is the unrounded x, so pieces meant for one column must have the very same x.
    for (const engine::Ref<Piece>& piece : _pieces) {
        if (Piece* live = piece.Get()) {
            columns[live->GetTransform().GetPosition().x].push_back(piece);
        }
    }
    piecesGrid.clear();
    for (auto& [x, column] : columns) {
        std::stable_sort(
            column.begin(), column.end(),
            [](const engine::Ref<Piece>& a, const engine::Ref<Piece>& b) { return WorldZ(*a) < WorldZ(*b); });
        piecesGrid.push_back(std::move(column));
    }
}

// The bounds come from boardData, so topGrid must have at least topEditorColumns columns of
// topEditorRows slots. A gap gives null, like a position outside.
TopCell* TopBoard::GetCell(int _column, int _row) const {
    if (boardData == nullptr || topGrid == nullptr || _column < 0 || _row < 0 ||
        _column >= boardData->topEditorColumns || _row >= boardData->topEditorRows) {
        return nullptr;
    }
    return (*topGrid)[static_cast<std::size_t>(_column)][static_cast<std::size_t>(_row)].Get();
}

// Gives the first piece in list order within 0.1 of the position, which need not be the nearest
// one.
Piece* TopBoard::GetPiece(const glm::vec3& _position) const {
    if (pieces == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<Piece>& piece : *pieces) {
        Piece* live = piece.Get();
        if (live != nullptr && glm::distance(live->GetTransform().GetPosition(), _position) <= 0.1f) {
            return live;
        }
    }
    return nullptr;
}

TopCell* TopBoard::GetClosestCell(const glm::vec3& _position) const {
    if (topGrid == nullptr) {
        return nullptr;
    }
    TopCell* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& column : *topGrid) {
        for (const engine::Ref<TopCell>& slot : column) {
            TopCell* cell = slot.Get();
            if (cell == nullptr) {
                continue;
            }
            const float distanceToCell = glm::distance(cell->GetTransform().GetPosition(), _position);
            if (distanceToCell < best) {
                best = distanceToCell;
                closest = cell;
            }
        }
    }
    return closest;
}

std::vector<engine::Ref<Piece>> TopBoard::GetFirstRow() const {
    std::vector<engine::Ref<Piece>> front;
    for (const PieceColumn& column : piecesGrid) {
        // A column can be empty for a while: OnPieceDestroyedByDockCharacter may take its last
        // piece, and only CleanUpGrid removes the column.
        if (!column.empty()) {
            front.push_back(column.front());
        }
    }
    return front;
}

// Finds a front piece of the wanted type and reserves it for the caller. A column whose front is
// already reserved offers nothing, not even its second piece.
Piece* TopBoard::TryGetPieceOfType(MatchType _matchType) {
    if (!IsStable()) {
        return nullptr;
    }
    std::vector<Piece*> candidates;
    for (const PieceColumn& column : piecesGrid) {
        if (column.empty()) {
            continue;
        }
        Piece* front = column.front().Get();
        if (front != nullptr && front->IsStable() && !front->WillBeCollected()) {
            candidates.push_back(front);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // The minimum is taken over the candidates only. With fronts at z 0, 1 and 1, the z 1 pair is
    // out of reach until the piece at 0 is reserved; from then on the minimum is 1.
    float minZ = std::numeric_limits<float>::max();
    for (Piece* candidate : candidates) {
        minZ = std::min(minZ, WorldZ(*candidate));
    }
    for (Piece* candidate : candidates) {
        // Only the front row nearest the board can be served; exact z.
        if (WorldZ(*candidate) == minZ && !candidate->WillBeCollected() &&
            candidate->matchingType == _matchType) {
            // The mark stays on the piece, so the next call passes over it and two callers cannot
            // get the same one.
            candidate->SetWillBeCollected(true);
            return candidate;
        }
    }
    return nullptr;
}

void TopBoard::OnCut(const CharacterList& _characters) {
    // Each cut gets a handler component of its own, so a cut does not share its handler with an
    // earlier one.
    TopBoardCutHandler& handler = GetGameObject().AddComponent<TopBoardCutHandler>();
    handler.HandleCut(*this, _characters);
    if (GameManager* manager = GameManager::Instance()) {
        manager->GetHapticPlayer().PlayVibration(GameSettings::GetDesign().vibrationDesign().cut);
    }
}

// The order matters: cleaning leaves no empty column, which ReorderPieces relies on when it takes
// each front, and the wait restarts last so that it judges the board after the moves were given
// out.
void TopBoard::UpdatePieces() {
    if (willDie) {
        return;
    }
    CleanUpGrid();
    ReorderPieces();
    RestartSettleWait();
}

void TopBoard::RestartSettleWait() {
    // At most one wait may be pending; two would each judge the same settled board and could
    // announce the result twice.
    StopRoutine(settleWait);
    settleWait = StartRoutine(WaitForStable());
}

void TopBoard::CleanUpGrid() {
    std::vector<PieceColumn> cleaned;
    for (const PieceColumn& column : piecesGrid) {
        PieceColumn kept;
        for (const engine::Ref<Piece>& piece : column) {
            const Piece* live = piece.Get();
            if (live != nullptr && !live->IsDestroying()) {
                kept.push_back(piece);
            }
        }
        // Columns left without pieces are dropped, so indices into piecesGrid do not stay tied to
        // board columns.
        if (!kept.empty()) {
            cleaned.push_back(std::move(kept));
        }
    }
    piecesGrid = std::move(cleaned);
}

// Gives the z of the row one pitch above _z, read from a real cell. With a cell size of 1 and a
// spacing of 0.2, a z of 2.4 looks for 3.6. Returning the cell's own z instead of the sum keeps
// rounding from building up row by row and gives pieces of one row equal z, which the exact
// comparison in TryGetPieceOfType needs.
float TopBoard::NextRowZ(float _z) const {
    const float target = _z + (boardData->topCellSize + boardData->topCellSpacing);
    for (const auto& column : *topGrid) {
        for (const engine::Ref<TopCell>& slot : column) {
            if (const TopCell* cell = slot.Get()) {
                const float z = cell->GetTransform().GetPosition().z;
                if (Approximately(z, target)) {
                    return z;
                }
            }
        }
    }
    // A checked layout always has the next row. Past the last one the advance
    // cannot go on: said once, and the piece stays on the row.
    if (!hasReportedMissingRow) {
        hasReportedMissingRow = true;
        engine::Log::Always("Top board: no row of top cells at z " + std::to_string(target) + ", one pitch above z " +
                            std::to_string(_z) + "; pieces of this column share a row");
    }
    return _z;
}

// Moves all columns to one common front row: the lowest cell found directly below any piece. With
// fronts on rows 3 and 5 that is row 2, so both fronts go to row 2 and their followers to rows 3,
// 4 and on. Gaps between and inside columns close in the same move.
void TopBoard::ReorderPieces() {
    if (piecesGrid.empty()) {
        return;
    }
    bool hasTarget = false;
    float targetZ = std::numeric_limits<float>::max();
    for (const PieceColumn& column : piecesGrid) {
        for (const engine::Ref<Piece>& piece : column) {
            const Piece* live = piece.Get();
            const TopCell* cell = live ? live->GetCurrentCell() : nullptr;
            const TopCell* below = cell ? cell->DownCell() : nullptr;
            if (below != nullptr) {
                hasTarget = true;
                targetZ = std::min(targetZ, below->GetTransform().GetPosition().z);
            }
        }
    }
    if (!hasTarget) {
        return; // every piece on row 0: the settle decision that follows loses the level
    }
    for (const PieceColumn& column : piecesGrid) {
        if (Piece* front = column.front().Get()) {
            front->TryShow();
        }
        float z = targetZ;
        for (const engine::Ref<Piece>& piece : column) {
            if (Piece* live = piece.Get()) {
                live->MoveDown(z);
            }
            z = NextRowZ(z);
        }
    }
}

// Closes the gap in one column and leaves the others where they are. The piece is taken to be the
// column's front, the only kind TryGetPieceOfType hands out.
void TopBoard::OnPieceDestroyedByDockCharacter(engine::Ref<Piece> _piece) {
    auto column = std::find_if(piecesGrid.begin(), piecesGrid.end(), [&](const PieceColumn& candidate) {
        return std::find(candidate.begin(), candidate.end(), _piece) != candidate.end();
    });
    // The piece may have left the columns already through CleanUpGrid; nothing has to move then,
    // but the board may now be empty, so it is judged again.
    if (column == piecesGrid.end()) {
        RestartSettleWait();
        return;
    }
    if (column->size() >= 2) {
        if (Piece* second = (*column)[1].Get()) {
            second->TryShow();
        }
    }
    // The lowest row the column still holds, counting the leaving piece as long as it has a cell.
    float z = std::numeric_limits<float>::max();
    for (const engine::Ref<Piece>& piece : *column) {
        const Piece* live = piece.Get();
        if (live != nullptr && live->GetCurrentCell() != nullptr) {
            z = std::min(z, live->GetCurrentCell()->GetTransform().GetPosition().z);
        }
    }
    // Starts behind the front, so each follower takes the place ahead of it: pieces on rows 2, 3
    // and 4 leave the second on row 2 and the third on row 3.
    for (std::size_t index = 1; index < column->size(); ++index) {
        if (Piece* live = (*column)[index].Get()) {
            live->MoveDown(z);
        }
        z = NextRowZ(z);
    }
    // Erased only now, because the search for the lowest row and the indices above still count on
    // it being there.
    column->erase(std::find(column->begin(), column->end(), _piece));
    RestartSettleWait();
}

// Decides the outcome once all pieces rest, in a fixed order: win, then loss, then warnings. A
// restart cancels a wait still pending, so only the latest change to the board is judged.
engine::Routine TopBoard::WaitForStable() {
    co_await engine::WaitUntil{[this] { return IsStable(); }};
    // After a loss (a full dock) the board may still empty or reach the
    // deadline row; the level has ended already, so neither ends it again.
    if (IsEmpty() && !willWin && !isLevelOver) {
        LevelEvents::Instance().SendOnLevelWin();
        co_return;
    }
    std::vector<Piece*> live;
    for (const engine::Ref<Piece>& piece : *pieces) {
        if (Piece* alive = piece.Get()) {
            live.push_back(alive);
        }
    }
    // A board that empties after the level has ended gets this far, and there is nothing left to
    // judge.
    if (live.empty()) {
        co_return;
    }
    std::vector<TopCell*> deadlineRow;
    for (const auto& column : *topGrid) {
        // The first slot of each column is the row that loses the level. Gaps stay in as null,
        // which cannot match because only a piece with a cell is looked up.
        deadlineRow.push_back(column.empty() ? nullptr : column.front().Get());
    }
    for (Piece* piece : live) {
        TopCell* cell = piece->GetCurrentCell();
        if (cell != nullptr && std::find(deadlineRow.begin(), deadlineRow.end(), cell) != deadlineRow.end()) {
            // Set before the event goes out, so that listeners already find the board unstable and
            // UpdatePieces does nothing. It is set even when the level is over and no event
            // follows.
            willDie = true;
            if (!isLevelOver) {
                LevelEvents::Instance().SendOnLevelDie();
            }
            co_return;
        }
    }
    for (TopCell* cell : deadlineRow) {
        if (cell == nullptr) {
            continue;
        }
        // Warnings are stopped first, so one from an earlier turn does not outlast its cause. It
        // plays again only where the cell directly above is occupied, one step from the loss.
        cell->StopWarning();
        if (TopCell* above = cell->UpCell(); above != nullptr && !above->IsEmpty()) {
            cell->PlayWarning();
        }
    }
    // Reached when pieces remain and none stands on the deadline row, even if the level has
    // already ended.
    BoardEvents::Instance().SendOnCheckLeftoverCharacters();
}

} // namespace game
