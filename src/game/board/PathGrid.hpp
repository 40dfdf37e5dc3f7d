#pragma once

#include "game/board/PathCell.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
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
    // Unhooks the cells that still point at its nodes.
    ~PathGrid();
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

    // Changes whenever a node becomes walkable (or the grid is rebuilt), so a
    // search that failed need not run again while it stays the same.
    std::uint64_t WalkableVersion() const { return walkableVersion; }
    void MarkWalkableChanged() { ++walkableVersion; }

    // The current lattice with a border of one blocked position all around,
    // column by column, for searches that step by index: up is +1, down -1,
    // right +PaddedRows(), left -PaddedRows(). Walkable() mirrors IsEmpty of
    // every node (a node becomes empty only through PathCell::Empty, which the
    // cut and the cell's destruction call) and is 0 on the border.
    int PaddedRows() const { return paddedRows; }
    std::size_t PaddedIndex(int _column, int _row) const {
        return static_cast<std::size_t>((_column + 1) * paddedRows + _row + 1);
    }
    const std::vector<std::uint8_t>& Walkable() const { return walkable; }
    // The same by column, for searches that step a whole column at once: bit r
    // of entry c is node (c, r). Empty when the lattice has more than
    // kMaxColumnRows rows, so that a column's bits and one more always fit.
    static constexpr int kMaxColumnRows = 63;
    const std::vector<std::uint64_t>& WalkableColumns() const { return walkableColumns; }
    PathCell* AtPadded(std::size_t _index) const { return padded[_index]; }
    // Whether a node is the one at its coordinates in the current lattice.
    bool IsInLattice(const PathCell& _node) const {
        return &_node.Grid() == this && GetPathCell(_node.Column(), _node.Row()) == &_node;
    }
    // Called by PathCell::Empty.
    void OnNodeEmptied(const PathCell& _node);
    // Unique among all grids of the process, for searches that remember a grid.
    std::uint64_t Id() const { return id; }

    std::vector<std::vector<PathCell*>> pathGrid; // [column][row]
    std::vector<PathCell*> pathCells;             // every node, in creation order
    std::vector<PathCell*> lastRow;               // the exits: top row, left to right, corners included

private:
    std::vector<std::unique_ptr<PathCell>> nodes;
    // Every cell pointed at one of the nodes, even after the node was emptied.
    std::vector<std::pair<engine::Ref<Cell>, const PathCell*>> hookedCells;
    std::uint64_t walkableVersion = 0;
    int paddedRows = 0;
    // The lattice's placement, for the nearest-node lookup.
    float latticeMinX = 0.0f; // x of column 1
    float latticeMinZ = 0.0f; // z of row 1
    float latticeStep = 0.0f;
    std::vector<PathCell*> padded; // by padded index; null on the border
    std::vector<std::uint8_t> walkable;
    std::vector<std::uint64_t> walkableColumns;
    std::uint64_t id = NextId();

    static std::uint64_t NextId();
};

} // namespace game
