#include "game/board/PathFinder.hpp"

#include "game/board/PathCell.hpp"
#include "game/board/PathGrid.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

namespace game {

std::optional<Path> PathFinder::FindShortestPathToTargets(PathCell& _start,
                                                          std::span<PathCell* const> _targets) {
    if (_targets.empty()) {
        return std::nullopt; // no search runs, so nothing is set
    }
    // Nodes of another grid, or left over from an earlier build of this one,
    // take the plain way.
    const PathGrid& grid = _start.Grid();
    const auto isInLattice = [&grid](const PathCell* _node) { return grid.IsInLattice(*_node); };
    if (!isInLattice(&_start) || !std::all_of(_targets.begin(), _targets.end(), isInLattice)) {
        return FindShortestPathOneByOne(_start, _targets);
    }
    std::optional<Path> shortest;
    std::size_t winner = 0;
    if (!IsKnownToFail(_start, _targets)) {
        if (FindNearestTarget(_start, _targets, winner)) {
            shortest = LatticePath(_start, *_targets[winner]);
        } else {
            failedStart = &_start;
            failedGrid = grid.Id();
            failedVersion = grid.WalkableVersion();
            failedTargets.assign(_targets.begin(), _targets.end());
        }
    }
    // As after one search per target: the last one sets the fields.
    startCell = &_start;
    targetCell = _targets.back();
    return shortest;
}

std::optional<Path> PathFinder::FindShortestPathOneByOne(PathCell& _start,
                                                         std::span<PathCell* const> _targets) {
    std::optional<Path> shortest;
    for (PathCell* target : _targets) {
        if (!Search(_start, *target)) {
            continue;
        }
        // Built now, before the next search rewrites the parents.
        Path path = RetracePath(_start, *target);
        if (!path.empty() && (!shortest || path.size() < shortest->size())) {
            shortest = std::move(path);
        }
    }
    return shortest;
}

bool PathFinder::IsKnownToFail(const PathCell& _start, std::span<PathCell* const> _targets) const {
    const PathGrid& grid = _start.Grid();
    return failedStart == &_start && failedGrid == grid.Id() && failedVersion == grid.WalkableVersion() &&
           std::equal(_targets.begin(), _targets.end(), failedTargets.begin(), failedTargets.end());
}

void PathFinder::BeginLatticeSearch(const PathGrid& _grid) {
    const std::size_t size = _grid.Walkable().size();
    if (lattice.size() < size) {
        lattice.resize(size);
    }
    ++latticeStamp;
    if (latticeStamp == 0) {
        std::fill(lattice.begin(), lattice.end(), LatticeMarks{});
        latticeStamp = 1;
    }
}

bool PathFinder::FindNearestTarget(PathCell& _start, std::span<PathCell* const> _targets,
                                   std::size_t& _winner) {
    const PathGrid& grid = _start.Grid();
    const std::vector<int>& estimate = EstimatesFor(grid, _targets);
    const std::uint8_t* walkable = grid.Walkable().data();
    const std::ptrdiff_t across = grid.PaddedRows();
    const std::ptrdiff_t steps[4] = {1, -1, -across, across};
    BeginLatticeSearch(grid);
    const std::uint32_t stamp = latticeStamp;
    const std::size_t startIndex = grid.PaddedIndex(_start.Column(), _start.Row());
    for (std::size_t index = 0; index < _targets.size(); ++index) {
        LatticeMarks& target = lattice[grid.PaddedIndex(_targets[index]->Column(), _targets[index]->Row())];
        // A target equal to the start only gives an empty path, which does not count.
        if (_targets[index] != &_start && target.targetIn != stamp) {
            target.targetIn = stamp;
            target.targetIndex = static_cast<int>(index);
        }
    }
    for (std::vector<Reached>& bucket : distanceBuckets) {
        bucket.clear();
    }
    // A* with integer costs toward all targets at once. F never drops along a
    // step and rises by at most 2, so the open nodes fit four buckets by F mod 4.
    lattice[startIndex].openedIn = stamp;
    lattice[startIndex].distance = 0;
    int lowestF = estimate[startIndex];
    distanceBuckets[lowestF & 3].push_back(Reached{startIndex, 0});
    std::size_t openCount = 1;
    int best = -1;
    int bestIndex = 0;
    while (openCount > 0) {
        std::vector<Reached>* bucket = &distanceBuckets[lowestF & 3];
        while (bucket->empty()) {
            ++lowestF;
            bucket = &distanceBuckets[lowestF & 3];
        }
        // Every target at the least distance has F equal to it: all are in once F passes it.
        if (best >= 0 && lowestF > best) {
            break;
        }
        const Reached reached = bucket->back();
        bucket->pop_back();
        --openCount;
        LatticeMarks& node = lattice[reached.index];
        if (node.closedIn == stamp || node.distance != reached.distance) {
            continue; // outdated entry of a node reached again more cheaply
        }
        node.closedIn = stamp;
        if (node.targetIn == stamp) {
            if (best < 0) {
                best = reached.distance;
                bestIndex = node.targetIndex;
            } else if (node.targetIndex < bestIndex) {
                bestIndex = node.targetIndex;
            }
            if (walkable[reached.index] == 0) {
                continue; // an uncut target is entered only as the end of its own search
            }
        }
        for (const std::ptrdiff_t step : steps) {
            const std::size_t nextIndex =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(reached.index) + step);
            LatticeMarks& next = lattice[nextIndex];
            if (next.closedIn == stamp || (walkable[nextIndex] == 0 && next.targetIn != stamp)) {
                continue;
            }
            const int distance = reached.distance + 1;
            if (next.openedIn != stamp || distance < next.distance) {
                next.openedIn = stamp;
                next.distance = distance;
                distanceBuckets[(distance + estimate[nextIndex]) & 3].push_back(Reached{nextIndex, distance});
                ++openCount;
            }
        }
    }
    _winner = static_cast<std::size_t>(bestIndex);
    return best >= 0;
}

std::optional<Path> PathFinder::LatticePath(const PathCell& _start, const PathCell& _target) {
    // FindPath's search with the start's cost taken as 0: every cost it
    // compares moves by the same whole number, so it picks the same nodes.
    // Open entries are keys F, H, entry number from the high bits down, so
    // the smallest key is FindPath's pick.
    const PathGrid& grid = _start.Grid();
    const std::uint8_t* walkable = grid.Walkable().data();
    const int across = grid.PaddedRows();
    const int targetColumn = _target.Column();
    const int targetRow = _target.Row();
    BeginLatticeSearch(grid);
    const std::uint32_t stamp = latticeStamp;
    const std::size_t startIndex = grid.PaddedIndex(_start.Column(), _start.Row());
    const std::size_t targetIndex = grid.PaddedIndex(targetColumn, targetRow);
    latticeHeap.clear();
    entryNodes.clear();
    lattice[startIndex].distance = 0;
    lattice[startIndex].column = _start.Column();
    lattice[startIndex].row = _start.Row();
    std::size_t current = startIndex;
    while (true) {
        lattice[current].closedIn = stamp;
        if (current == targetIndex) {
            break;
        }
        const int distance = lattice[current].distance + 1;
        const int column = lattice[current].column;
        const int row = lattice[current].row;
        // Up, down, left, right.
        const struct {
            std::ptrdiff_t step;
            int column;
            int row;
        } moves[4] = {
            {1, column, row + 1},
            {-1, column, row - 1},
            {-across, column - 1, row},
            {across, column + 1, row},
        };
        for (const auto& move : moves) {
            const std::size_t nextIndex =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(current) + move.step);
            LatticeMarks& next = lattice[nextIndex];
            if ((walkable[nextIndex] == 0 && nextIndex != targetIndex) || next.closedIn == stamp) {
                continue;
            }
            if (next.openedIn != stamp) {
                next.openedIn = stamp;
                next.entry = static_cast<std::uint32_t>(entryNodes.size());
                entryNodes.push_back(nextIndex);
            } else if (distance >= next.distance) {
                continue;
            }
            next.distance = distance;
            next.parent = current;
            next.column = move.column;
            next.row = move.row;
            const int estimate = std::abs(move.column - targetColumn) + std::abs(move.row - targetRow);
            latticeHeap.push_back((static_cast<std::uint64_t>(distance + estimate) << 48) |
                                  (static_cast<std::uint64_t>(estimate) << 32) | next.entry);
            std::push_heap(latticeHeap.begin(), latticeHeap.end(), std::greater<>{});
        }
        do {
            if (latticeHeap.empty()) {
                return std::nullopt;
            }
            std::pop_heap(latticeHeap.begin(), latticeHeap.end(), std::greater<>{});
            current = entryNodes[latticeHeap.back() & 0xffffffffu];
            latticeHeap.pop_back();
        } while (lattice[current].closedIn == stamp); // outdated entries of improved nodes
    }
    Path path(static_cast<std::size_t>(lattice[targetIndex].distance));
    for (std::size_t index = targetIndex, place = path.size(); place > 0; index = lattice[index].parent) {
        path[--place] = grid.AtPadded(index);
    }
    return path;
}

const std::vector<int>& PathFinder::EstimatesFor(const PathGrid& _grid, std::span<PathCell* const> _targets) {
    if (estimatedGrid == _grid.Id() && estimatedNodeCount == _grid.NodeCount() &&
        std::equal(_targets.begin(), _targets.end(), estimatedTargets.begin(), estimatedTargets.end())) {
        return estimates;
    }
    estimatedGrid = _grid.Id();
    estimatedNodeCount = _grid.NodeCount();
    estimatedTargets.assign(_targets.begin(), _targets.end());
    // Grid distance to the nearest target at every lattice position, by padded
    // index: two sweeps.
    const int columns = static_cast<int>(_grid.pathGrid.size());
    const int rows = static_cast<int>(_grid.pathGrid.front().size());
    const int far = columns + rows + 1;
    estimates.assign(_grid.Walkable().size(), far);
    const auto at = [this, &_grid](int _column, int _row) -> int& {
        return estimates[_grid.PaddedIndex(_column, _row)];
    };
    for (const PathCell* target : _targets) {
        at(target->Column(), target->Row()) = 0;
    }
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            int& value = at(column, row);
            if (column > 0) {
                value = std::min(value, at(column - 1, row) + 1);
            }
            if (row > 0) {
                value = std::min(value, at(column, row - 1) + 1);
            }
        }
    }
    for (int column = columns - 1; column >= 0; --column) {
        for (int row = rows - 1; row >= 0; --row) {
            int& value = at(column, row);
            if (column + 1 < columns) {
                value = std::min(value, at(column + 1, row) + 1);
            }
            if (row + 1 < rows) {
                value = std::min(value, at(column, row + 1) + 1);
            }
        }
    }
    return estimates;
}

std::optional<Path> PathFinder::FindPath(PathCell& _start, PathCell& _target) {
    if (!Search(_start, _target)) {
        return std::nullopt;
    }
    return RetracePath(_start, _target);
}

bool PathFinder::Search(PathCell& _start, PathCell& _target) {
    startCell = &_start;
    targetCell = &_target;
    BeginSearch(_start.Grid());
    // The start is the open list's only entry, so it is the first pick; its
    // costs are used as they are.
    for (PathCell* current = &_start; current != nullptr; current = PopLowest()) {
        Close(*current);
        if (current == &_target) {
            return true;
        }
        Expand(*current, [&_target](const PathCell& _node) { return GetDistance(_node, _target); });
    }
    return false;
}

Path PathFinder::RetracePath(PathCell& _startNode, PathCell& _endNode) const {
    Path path;
    for (PathCell* node = &_endNode; node != &_startNode && node != nullptr; node = node->parentCell) {
        path.push_back(node);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<PathCell*> PathFinder::GetNeighbors(PathCell& _node) const {
    PathCell* neighbors[4];
    const int count = CollectNeighbors(_node, neighbors);
    return std::vector<PathCell*>(neighbors, neighbors + count);
}

float PathFinder::GetDistance(const PathCell& _nodeA, const PathCell& _nodeB) {
    return static_cast<float>(std::abs(_nodeA.Column() - _nodeB.Column()) +
                              std::abs(_nodeA.Row() - _nodeB.Row()));
}

bool PathFinder::PathExists(PathCell& _start, std::span<PathCell* const> _targets) {
    // No target: the start is still reset and its region searched, in vain.
    BeginSearch(_start.Grid());
    for (PathCell* target : _targets) {
        // A target of another grid is never reached; it still counts for the estimate.
        if (&target->Grid() == searchedGrid) {
            marks[static_cast<std::size_t>(target->Index())].targetIn = searchStamp;
        }
    }
    _start.parentCell = nullptr;
    _start.gCost = 0.0f;
    _start.hCost = 0.0f;
    const auto nearestTarget = [_targets](const PathCell& _node) {
        float nearest = std::numeric_limits<float>::max();
        for (const PathCell* target : _targets) {
            nearest = std::min(nearest, GetDistance(_node, *target));
        }
        return nearest;
    };
    for (PathCell* current = &_start; current != nullptr; current = PopLowest()) {
        Close(*current);
        if (marks[static_cast<std::size_t>(current->Index())].targetIn == searchStamp) {
            return true;
        }
        Expand(*current, nearestTarget);
    }
    return false;
}

template <typename Estimate> void PathFinder::Expand(PathCell& _current, const Estimate& _estimate) {
    PathCell* neighbors[4];
    const int count = CollectNeighbors(_current, neighbors);
    for (int index = 0; index < count; ++index) {
        PathCell& neighbor = *neighbors[index];
        if (IsClosed(neighbor)) {
            continue;
        }
        const float newGCost = _current.gCost + GetDistance(_current, neighbor);
        // A node not open in this search holds values of an earlier one: overwrite them.
        if (newGCost < neighbor.gCost || !IsOpen(neighbor)) {
            neighbor.gCost = newGCost;
            neighbor.hCost = _estimate(neighbor);
            neighbor.parentCell = &_current;
            Push(neighbor);
        }
    }
}

void PathFinder::BeginSearch(const PathGrid& _grid) {
    if (marks.size() < _grid.NodeCount()) {
        marks.resize(_grid.NodeCount());
    }
    ++searchStamp;
    if (searchStamp == 0) {
        // Stamps wrapped around: forget every mark so no old one matches.
        std::fill(marks.begin(), marks.end(), NodeMarks{});
        searchStamp = 1;
    }
    searchedGrid = &_grid;
    openHeap.clear();
    nextEntry = 0;
}

bool PathFinder::IsOpen(const PathCell& _node) const {
    const NodeMarks& nodeMarks = marks[static_cast<std::size_t>(_node.Index())];
    return nodeMarks.openedIn == searchStamp && nodeMarks.closedIn != searchStamp;
}

bool PathFinder::IsClosed(const PathCell& _node) const {
    return marks[static_cast<std::size_t>(_node.Index())].closedIn == searchStamp;
}

void PathFinder::Close(const PathCell& _node) {
    marks[static_cast<std::size_t>(_node.Index())].closedIn = searchStamp;
}

void PathFinder::Push(PathCell& _node) {
    NodeMarks& nodeMarks = marks[static_cast<std::size_t>(_node.Index())];
    if (nodeMarks.openedIn != searchStamp) {
        nodeMarks.openedIn = searchStamp;
        nodeMarks.entry = nextEntry++;
    }
    openHeap.push_back(OpenEntry{_node.FCost(), _node.hCost, nodeMarks.entry, &_node});
    std::push_heap(openHeap.begin(), openHeap.end(), IsPickedAfter{});
}

PathCell* PathFinder::PopLowest() {
    while (!openHeap.empty()) {
        std::pop_heap(openHeap.begin(), openHeap.end(), IsPickedAfter{});
        PathCell* node = openHeap.back().node;
        openHeap.pop_back();
        // Outdated entries of improved nodes come out after the node was closed.
        if (!IsClosed(*node)) {
            return node;
        }
    }
    return nullptr;
}

int PathFinder::CollectNeighbors(PathCell& _node, PathCell* (&_neighbors)[4]) const {
    // Up, down, left, right: the node's own neighbour lookups, inlined.
    const PathGrid& grid = _node.Grid();
    const int column = _node.Column();
    const int row = _node.Row();
    int count = 0;
    for (PathCell* neighbor : {grid.GetPathCell(column, row + 1), grid.GetPathCell(column, row - 1),
                               grid.GetPathCell(column - 1, row), grid.GetPathCell(column + 1, row)}) {
        if (neighbor != nullptr && (neighbor == targetCell || neighbor->IsEmpty())) {
            _neighbors[count++] = neighbor;
        }
    }
    return count;
}

} // namespace game
