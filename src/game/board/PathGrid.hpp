#pragma once

#include "game/board/PathCell.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class Cell;

// The lattice of path nodes over a board: one node per grid position plus a
// ring of nodes all around it, so node (c + 1, r + 1) carries the board cell
// of column c and row r. Owns the nodes; pathGrid, pathCells, lastRow and the
// cells' pathCell all point at the same node objects, which live as long as
// the grid.
class PathGrid {
public:
    // The cell in grid slot (column, row), or null for a gap.
    using CellLookup = std::function<Cell*(int _column, int _row)>;

    PathGrid() = default;
    PathGrid(const PathGrid&) = delete; // nodes point back at their grid
    PathGrid& operator=(const PathGrid&) = delete;

    // Builds the (columns + 2) x (rows + 2) nodes, column by column from the
    // left, each column from row 0 up; node (c, r) sits at (minX + step (c - 1),
    // 0, minZ + step (r - 1)). Meant to run once per board: a second call
    // replaces pathGrid and lastRow, while pathCells, like the board's other
    // lists, keeps every node ever made.
    void Create(int _columns, int _rows, float _minX, float _minZ, float _step, const CellLookup& _cellAt);

    // The node at path-grid coordinates, or null outside the grid.
    PathCell* GetPathCell(int _column, int _row) const {
        if (_column < 0 || _row < 0 || static_cast<std::size_t>(_column) >= pathGrid.size()) {
            return nullptr;
        }
        const std::vector<PathCell*>& columnCells = pathGrid[static_cast<std::size_t>(_column)];
        return static_cast<std::size_t>(_row) < columnCells.size()
                   ? columnCells[static_cast<std::size_t>(_row)]
                   : nullptr;
    }
    // The node of pathCells nearest to a world position, walkable or not; the
    // first of equally near nodes wins, and an empty grid gives null.
    PathCell* GetClosestPathCell(const glm::vec3& _position) const;

    // Every node ever made; node indices run below this.
    std::size_t NodeCount() const { return nodes.size(); }

    std::vector<std::vector<PathCell*>> pathGrid; // [column][row]
    std::vector<PathCell*> pathCells;             // every node, in creation order
    std::vector<PathCell*> lastRow;               // the exits: top row, left to right, corners included

private:
    std::vector<std::unique_ptr<PathCell>> nodes;
};

} // namespace game
