/*
 * Builds the lattice of path nodes around a board and keeps three views of it in step: the nodes
 * by column and row, a padded byte mask, and one bit mask per column. Create fills all of them in
 * one pass; after that OnNodeEmptied only ever turns positions walkable and raises the version
 * that tells a search its earlier failure may be out of date. GetClosestPathCell uses the even
 * spacing to look at a few rings of nodes, and falls back to a full scan when the lists no longer
 * match one lattice.
 */
#include "game/board/PathGrid.hpp"

#include "game/board/Cell.hpp"
#include "game/board/GridIndex.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

// Ids start at 1, so the 0 that PathFinder's remembered grid ids begin with matches no grid.
std::uint64_t PathGrid::NextId() {
    static std::uint64_t lastId = 0;
    return ++lastId;
}

PathGrid::~PathGrid() {
    for (const auto& [hooked, node] : hookedCells) {
        // A cell destroyed earlier gives null here, and one that has since been hooked to another
        // node keeps that newer link.
        if (Cell* cell = hooked.Get(); cell != nullptr && cell->pathCell == node) {
            cell->pathCell = nullptr;
        }
    }
}

void PathGrid::Create(int _columns, int _rows, float _minX, float _minZ, float _step,
                      const CellLookup& _cellAt) {
    MarkWalkableChanged();
    latticeMinX = _minX;
    latticeMinZ = _minZ;
    latticeStep = _step;
    pathGrid.clear();
    for (int column = 0; column <= _columns + 1; ++column) {
        std::vector<PathCell*> columnCells;
        for (int row = 0; row <= _rows + 1; ++row) {
            // Board slots lie at 1 to _columns and 1 to _rows; the ring around them gets nodes
            // without a cell, and _cellAt is not asked about it.
            const bool isInterior = column >= 1 && column <= _columns && row >= 1 && row <= _rows;
            Cell* cell = isInterior ? _cellAt(column - 1, row - 1) : nullptr;
            const glm::vec3 position(_minX + _step * static_cast<float>(column - 1), 0.0f,
                                     _minZ + _step * static_cast<float>(row - 1));
            // The index is the node count before the push. Nodes are not cleared by a second call,
            // so indices go on rising and stay unique within the grid.
            nodes.push_back(std::make_unique<PathCell>(*this, cell, column, row, position,
                                                       static_cast<int>(nodes.size())));
            PathCell* node = nodes.back().get();
            if (cell != nullptr) {
                cell->pathCell = node;
                hookedCells.emplace_back(engine::Ref<Cell>(cell), node);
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

    // Two rows for the ring and two for the blocked border. A 5 by 7 board has 7 by 9 nodes in a 9
    // by 11 padded table of 99 entries, with node (0, 0) at index 12 and node (6, 8) at 86.
    paddedRows = _rows + 4;
    padded.assign(static_cast<std::size_t>((_columns + 4) * paddedRows), nullptr);
    walkable.assign(padded.size(), 0);
    walkableColumns.clear();
    // Boards of up to 61 rows get column masks; for taller ones the vector stays empty, which is
    // the sign to leave them alone.
    if (_rows + 2 <= kMaxColumnRows) {
        walkableColumns.assign(pathGrid.size(), 0);
    }
    for (const std::vector<PathCell*>& columnCells : pathGrid) {
        for (PathCell* node : columnCells) {
            const std::size_t index = PaddedIndex(node->Column(), node->Row());
            padded[index] = node;
            walkable[index] = node->IsEmpty() ? 1 : 0;
            if (!walkableColumns.empty() && node->IsEmpty()) {
                walkableColumns[static_cast<std::size_t>(node->Column())] |= std::uint64_t{1} << node->Row();
            }
        }
    }
}

void PathGrid::OnNodeEmptied(const PathCell& _node) {
    // A node left from an earlier build may share its coordinates with a current one, so it must
    // not touch the masks; the version still goes up.
    if (IsInLattice(_node)) {
        walkable[PaddedIndex(_node.Column(), _node.Row())] = 1;
        if (!walkableColumns.empty()) {
            walkableColumns[static_cast<std::size_t>(_node.Column())] |= std::uint64_t{1} << _node.Row();
        }
    }
    MarkWalkableChanged();
}

PathCell* PathGrid::GetClosestPathCell(const glm::vec3& _position) const {
    const auto distanceTo = [&_position](const PathCell& _node) {
        const glm::vec3 offset = _position - _node.position;
        return std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    };
    const int columns = static_cast<int>(pathGrid.size());
    const int rows = columns == 0 ? 0 : static_cast<int>(pathGrid.front().size());
    if (pathCells.size() != static_cast<std::size_t>(columns * rows) || columns == 0 || rows == 0 ||
        !(latticeStep > 0.0f)) {
        // Nodes of an earlier build are still listed: the plain scan over all of them.
        PathCell* closest = nullptr;
        float closestDistance = std::numeric_limits<float>::max();
        for (PathCell* node : pathCells) {
            if (const float distance = distanceTo(*node); distance < closestDistance) {
                closestDistance = distance;
                closest = node;
            }
        }
        return closest;
    }
    // The nodes sit on an exact lattice: rings of nodes around the nearest one,
    // until a ring's least possible distance exceeds the best found; of equally
    // near nodes the first in pathCells wins, as in a scan.
    const auto nearest = [this](float _coordinate, float _lowest, int _count) {
        // Clamped while still a float, because a far-off position could exceed the range of int in
        // the conversion. With a lowest coordinate of -2 and a step of 1, 0.4 gives 3.4 and so
        // column 3.
        const float steps =
            std::clamp((_coordinate - _lowest) / latticeStep + 1.0f, -1.0f, static_cast<float>(_count));
        return std::clamp(static_cast<int>(std::nearbyint(steps)), 0, _count - 1);
    };
    const int centreColumn = nearest(_position.x, latticeMinX, columns);
    const int centreRow = nearest(_position.z, latticeMinZ, rows);
    // A margin for float rounding that grows with the step and the coordinates, so that a ring is
    // not ruled out by a tiny error.
    const float slack =
        1e-3f * latticeStep + 1e-4f * (1.0f + std::fabs(latticeMinX) + std::fabs(latticeMinZ));
    PathCell* closest = nullptr;
    float closestDistance = std::numeric_limits<float>::max();
    const auto visit = [&](int _column, int _row) {
        if (PathCell* node = GetPathCell(_column, _row)) {
            const float distance = distanceTo(*node);
            // Rings do not follow creation order, so ties are settled by index, which here equals
            // the place in pathCells.
            if (distance < closestDistance ||
                (distance == closestDistance && closest != nullptr && node->Index() < closest->Index())) {
                closestDistance = distance;
                closest = node;
            }
        }
    };
    VisitRings(centreColumn, centreRow, columns, rows, latticeStep, slack, visit, [&] {
        // Infinity until a node has been found, so that no ring counts as too far before then.
        return closest != nullptr ? closestDistance : std::numeric_limits<float>::infinity();
    });
    return closest;
}

} // namespace game
