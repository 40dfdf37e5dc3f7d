#include "game/board/PathGrid.hpp"

#include "game/board/Cell.hpp"

#include <cmath>
#include <limits>

namespace game {

std::uint64_t PathGrid::NextId() {
    static std::uint64_t lastId = 0;
    return ++lastId;
}

PathGrid::~PathGrid() {
    for (const std::unique_ptr<PathCell>& node : nodes) {
        if (Cell* cell = node->cell.Get(); cell != nullptr && cell->pathCell == node.get()) {
            cell->pathCell = nullptr;
        }
    }
}

void PathGrid::Create(int _columns, int _rows, float _minX, float _minZ, float _step,
                      const CellLookup& _cellAt) {
    MarkWalkableChanged();
    pathGrid.clear();
    for (int column = 0; column <= _columns + 1; ++column) {
        std::vector<PathCell*> columnCells;
        for (int row = 0; row <= _rows + 1; ++row) {
            const bool isInterior = column >= 1 && column <= _columns && row >= 1 && row <= _rows;
            Cell* cell = isInterior ? _cellAt(column - 1, row - 1) : nullptr;
            const glm::vec3 position(_minX + _step * static_cast<float>(column - 1), 0.0f,
                                     _minZ + _step * static_cast<float>(row - 1));
            nodes.push_back(std::make_unique<PathCell>(*this, cell, column, row, position,
                                                       static_cast<int>(nodes.size())));
            PathCell* node = nodes.back().get();
            if (cell != nullptr) {
                cell->pathCell = node;
            }
            columnCells.push_back(node);
            pathCells.push_back(node);
        }
        pathGrid.push_back(std::move(columnCells));
    }

    lastRow.clear();
    for (const std::vector<PathCell*>& columnCells : pathGrid) {
        lastRow.push_back(columnCells.back());
    }

    paddedRows = _rows + 4;
    padded.assign(static_cast<std::size_t>((_columns + 4) * paddedRows), nullptr);
    walkable.assign(padded.size(), 0);
    for (const std::vector<PathCell*>& columnCells : pathGrid) {
        for (PathCell* node : columnCells) {
            const std::size_t index = PaddedIndex(node->Column(), node->Row());
            padded[index] = node;
            walkable[index] = node->IsEmpty() ? 1 : 0;
        }
    }
}

void PathGrid::OnNodeEmptied(const PathCell& _node) {
    if (IsInLattice(_node)) {
        walkable[PaddedIndex(_node.Column(), _node.Row())] = 1;
    }
    MarkWalkableChanged();
}

PathCell* PathGrid::GetClosestPathCell(const glm::vec3& _position) const {
    PathCell* closest = nullptr;
    float closestDistance = std::numeric_limits<float>::max();
    for (PathCell* node : pathCells) {
        const glm::vec3 offset = _position - node->position;
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        if (distance < closestDistance) {
            closestDistance = distance;
            closest = node;
        }
    }
    return closest;
}

} // namespace game
