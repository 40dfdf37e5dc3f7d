#pragma once

#include "game/board/Cell.hpp"

#include "engine/core/Ref.hpp"

#include <glm/vec3.hpp>

namespace game {

class PathGrid;

// One node of the path grid: a grid position, the board cell standing on it if
// any, and the working values of the last search that reached it. A node
// without a live cell is walkable. Nodes belong to their PathGrid, which also
// answers their neighbour lookups.
class PathCell {
public:
    PathCell(PathGrid& _grid, Cell* _cell, int _column, int _row, const glm::vec3& _position, int _index);

    float gCost = 0.0f;             // cost of the best known path from the search's start
    float hCost = 0.0f;             // estimate from here to the search's target
    PathCell* parentCell = nullptr; // node before this one on the best known path
    glm::vec3 position;             // centre in world space; y is always 0
    engine::Ref<Cell> cell;         // board cell standing here; none on the ring and on gaps

    int Column() const { return column; } // 0 is the ring on the low-x side
    int Row() const { return row; }       // 0 is the ring on the low-z side
    int Index() const { return index; }   // place in the owning grid's pathCells
    PathGrid& Grid() const { return *grid; }

    // No cell, or its cell has been destroyed. A node once empty stays empty.
    bool IsEmpty() const { return cell.GetHandle().IsNull() || !cell; }
    float FCost() const { return gCost + hCost; }

    // Neighbours; nothing outside the grid.
    PathCell* UpCell() const;
    PathCell* DownCell() const;
    PathCell* RightCell() const;
    PathCell* LeftCell() const;

    // Frees the node at once, before its cut cell is actually destroyed; the
    // cell's destruction frees it too.
    void Empty();

private:
    PathGrid* grid;
    int column;
    int row;
    int index;
};

} // namespace game
