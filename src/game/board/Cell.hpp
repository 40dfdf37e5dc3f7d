#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/GameTypes.hpp"

#include <array>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Board;
class BoardObject;
class Character;
class PathCell;

// One square of the board: its grid place, a border piece on each side, a
// highlight while selected, the object standing on it and its path node.
// A cut cell stays listed on the board but tests absent from the next frame.
class Cell : public engine::Component {
public:
    engine::Ref<engine::GameObject> highlightVisual;
    engine::Ref<engine::GameObject> upBorder;
    engine::Ref<engine::GameObject> rightBorder;
    engine::Ref<engine::GameObject> downBorder;
    engine::Ref<engine::GameObject> leftBorder;
    int column = 0;
    int row = 0;
    engine::Ref<Board> boardLoader; // found among the parents when the cell starts
    bool isLocked = false;
    PathCell* pathCell = nullptr; // node owned by the board's path grid
    int cellListIndex = -1;       // place in the board's cellList

    int GetColumn() const { return column; }
    int GetRow() const { return row; }
    BoardObject* GetBoardObject() const;

    Cell* UpCell() const;
    Cell* RightCell() const;
    Cell* DownCell() const;
    Cell* LeftCell() const;

    void SetMatrixCellPosition(int _column, int _row);
    void SetPathCell(PathCell* _cell) { pathCell = _cell; }
    void HideEdges(const std::optional<std::vector<Direction>>& _edgeToHide,
                   const std::optional<std::vector<bool>>& _diagonalNeighbours);
    void SetBoardObject(BoardObject* _boardObject);
    void Highlight(bool _highlight);
    std::array<Cell*, 4> GetNeighbours() const; // up, right, down, left
    Direction GetOppisiteDirectionByCell(const Cell* _cell) const;
    void UpdateBorderOnSide(Direction _direction);
    bool CanConnect(const Cell* _neighbor) const;
    MatchType GetMatchType() const;
    // Cuts the cell; returns the freed character, or nullptr.
    Character* Cut();

    bool IsEmpty() const { return GetBoardObject() == nullptr; }
    bool IsEmptyAndUnlocked() const { return IsEmpty() && !isLocked; }
    void SetLock(bool _isLocked) { isLocked = _isLocked; }
    Cell* GetCellByDirection(Direction _direction) const;
    bool IsNeighbour(const Cell* _cell) const;
    std::vector<Direction> GetHiddenEdges() const; // order Up, Right, Left, Down
    engine::GameObject* GetBorder(Direction _direction) const;

    void OnLevelDie() {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Cell* BoardCell(int _column, int _row) const;

    engine::Ref<BoardObject> boardObject;
};

} // namespace game
