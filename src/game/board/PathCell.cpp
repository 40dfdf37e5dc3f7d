/*
 * Detaches a node's cell and reports that to the grid, which also resolves the neighbour one
 * column or row away.
 */
#include "game/board/PathCell.hpp"

#include "game/board/PathGrid.hpp"

namespace game {

PathCell::PathCell(PathGrid& _grid, Cell* _cell, int _column, int _row, const glm::vec3& _position,
                   int _index)
    : position(_position), cell(_cell), grid(&_grid), column(_column), row(_row), index(_index) {}

void PathCell::Empty() {
    // Tests the handle, not whether the cell still lives, so a destroyed cell is reported too; a
    // second call does nothing.
    if (!cell.GetHandle().IsNull()) {
        cell.Reset();
        grid->OnNodeEmptied(*this);
    }
}

PathCell* PathCell::UpCell() const {
    return grid->GetPathCell(column, row + 1);
}
PathCell* PathCell::DownCell() const {
    return grid->GetPathCell(column, row - 1);
}
PathCell* PathCell::RightCell() const {
    return grid->GetPathCell(column + 1, row);
}
PathCell* PathCell::LeftCell() const {
    return grid->GetPathCell(column - 1, row);
}

} // namespace game
