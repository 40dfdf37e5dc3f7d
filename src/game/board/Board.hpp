#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/board/PathGrid.hpp"
#include "game/core/GameTypes.hpp"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace game {

class BoardData;
class BoardInput;
class Cell;
class Character;
class Dock;
class LevelWinChecker;
class PathCell;
class Piece;
class TopBoard;
class TopCell;

// Root of a level's board: builds the level from its layout when it starts
// (cells, path grid, top grid, dock holes, characters, pieces), answers grid
// lookups and cuts a selected chain. Owns everything it builds; all of it
// lives under the level instance.
class Board : public engine::Component {
public:
    BoardData* boardData = nullptr;                         // on this object
    std::vector<std::vector<engine::Ref<Cell>>> grid;       // [column][row]; gaps and cut cells test absent
    std::vector<std::vector<engine::Ref<TopCell>>> topGrid; // [column][row]; row 0 is the deadline row
    std::vector<engine::Ref<Cell>> cellList;                // every cell made, never pruned
    std::vector<engine::Ref<TopCell>> topCellList;
    std::vector<engine::Ref<Piece>> pieceList;
    engine::Ref<BoardInput> boardInput;
    engine::Ref<LevelWinChecker> levelWinChecker;
    engine::Ref<Dock> dock;
    engine::Ref<TopBoard> topBoard;

    bool IsHard() const;
    Cell* GetCell(int _column, int _row) const;
    PathCell* GetPathCell(int _column, int _row) const { return pathGrid.GetPathCell(_column, _row); }
    // Found through the grid: the cells near the position's slot, ring by ring.
    Cell* GetClosestCell(const glm::vec3& _position) const;
    PathCell* GetClosestPathCell(const glm::vec3& _position) const {
        return pathGrid.GetClosestPathCell(_position);
    }
    PathCell* GetClosestExit(const glm::vec3& _position) const;
    // Every cell of cellList whose board object is a character, cut cells
    // included (their entries test absent, as in cellList).
    std::vector<engine::Ref<Cell>> GetAvailableCells() const;
    // The top board's serving rule, which also claims the piece; nothing before
    // the top board exists.
    Piece* TryGetPieceOfType(MatchType _matchType);
    // Called by a cell as it is cut, while its board object is still known.
    void OnCellCut(const Cell& _cell);
    const std::vector<PathCell*>& GetLastRow() const { return pathGrid.lastRow; }
    const PathGrid& GetPathGrid() const { return pathGrid; }
    void CreatePathGrid();

    void OnAreaCut(CellList& _cellsToDestroy);
    engine::Routine CutCellsWithDelay(CellList _cells);
    void OnLevelWinOrDie();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadBoard();
    // The cells by grid slot, for the nearest-cell lookups; made after the cells are indexed.
    void IndexCellsBySlot(float _minX, float _minZ, float _step);
    Cell* GetClosestCellByScan(const glm::vec3& _position) const;

    PathGrid pathGrid;
    std::vector<std::optional<BoardObjectType>> cutObjectTypes; // by cellList index, recorded at the cut
    // Nearest-cell index: cellList indices by slot (slotStart[slot] up to
    // slotStart[slot + 1]), the cells' positions when indexed, and how far a
    // cell sat from its slot's centre at most.
    std::vector<int> slotStart;
    std::vector<int> slotCells;
    std::vector<glm::vec3> indexedPositions;
    float indexMinX = 0.0f;
    float indexMinZ = 0.0f;
    float indexStep = 0.0f;
    float indexSlack = 0.0f;
};

} // namespace game
