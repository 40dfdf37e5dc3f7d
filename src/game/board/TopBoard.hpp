#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/core/GameTypes.hpp"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class BoardData;
class Piece;
class TopCell;

using PieceColumn = std::vector<engine::Ref<Piece>>;
using TopGrid = std::vector<std::vector<engine::Ref<TopCell>>>;

// The grid of coloured pieces beyond the board: groups them into columns,
// serves a free front piece to a character while at rest, closes up and
// advances the formation after collecting cuts and takes the settle decision
// (win, loss, or warnings and the dock's turn).
class TopBoard : public engine::Component {
public:
    BoardData* boardData = nullptr;
    std::vector<engine::Ref<Piece>>* pieces = nullptr; // the board's own list, shared
    std::vector<PieceColumn> piecesGrid;               // columns left to right, front piece first
    TopGrid* topGrid = nullptr;                        // the board's own grid, shared
    bool willDie = false;
    bool willWin = false;

    // True from the level's first win or loss on, whoever raised it: the
    // level ends once, so nothing of it raises another end event.
    bool IsLevelOver() const { return isLevelOver; }

    bool IsStable() const;
    bool IsEmpty() const;
    float distance() const;

    void SetPieces(std::vector<engine::Ref<Piece>>& _pieces, TopGrid& _topGrid);
    TopCell* GetCell(int _column, int _row) const;
    Piece* GetPiece(const glm::vec3& _position) const;
    TopCell* GetClosestCell(const glm::vec3& _position) const;
    std::vector<engine::Ref<Piece>> GetFirstRow() const;
    Piece* TryGetPieceOfType(MatchType _matchType);

    void OnCut(const CharacterList& _characters);
    void UpdatePieces();
    void CleanUpGrid();
    void ReorderPieces();
    void OnPieceDestroyedByDockCharacter(engine::Ref<Piece> _piece);
    void OnLevelWin();
    void OnLevelDie() { isLevelOver = true; }
    void RestartSettleWait();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForStable();
    // World z of the first top cell (column by column, each from row 0) whose z
    // is approximately _z + the row pitch; _z itself when there is none.
    float NextRowZ(float _z) const;

    engine::RoutineHandle settleWait;
    bool isLevelOver = false;
    mutable bool hasReportedMissingRow = false; // the next-row search found no row once
};

} // namespace game
