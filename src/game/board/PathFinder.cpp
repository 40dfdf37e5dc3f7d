#include "game/board/PathFinder.hpp"

#include "game/board/PathCell.hpp"
#include "game/board/PathGrid.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
    const TargetMarks* targets = grid.IsInLattice(_start) ? TargetMarksFor(grid, _targets) : nullptr;
    if (targets == nullptr) {
        return FindShortestPathOneByOne(_start, _targets);
    }
    std::optional<Path> shortest;
    std::size_t winner = 0;
    int distance = 0;
    if (!IsKnownToFail(_start, _targets)) {
        if (FindNearestTarget(_start, targets, winner, distance)) {
            shortest = LatticePath(_start, *_targets[winner], distance);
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

PathFinder::LatticeState* PathFinder::BeginLatticeSearch(const PathGrid& _grid,
                                                         std::vector<LatticeState>& _state) {
    // The walkable mask's 0 and 1 are Blocked and Free.
    const std::vector<std::uint8_t>& walkable = _grid.Walkable();
    if (_state.size() < walkable.size()) {
        _state.resize(walkable.size());
    }
    std::memcpy(_state.data(), walkable.data(), walkable.size());
    return _state.data();
}

const PathFinder::TargetMarks* PathFinder::TargetMarksFor(const PathGrid& _grid,
                                                          std::span<PathCell* const> _targets) {
    if (estimatedGrid == _grid.Id() && estimatedNodeCount == _grid.NodeCount() &&
        std::equal(_targets.begin(), _targets.end(), estimatedTargets.begin(), estimatedTargets.end())) {
        return targetMarks.data();
    }
    estimatedGrid = 0;
    if (!std::all_of(_targets.begin(), _targets.end(),
                     [&_grid](const PathCell* _node) { return _grid.IsInLattice(*_node); })) {
        return nullptr;
    }
    estimatedGrid = _grid.Id();
    estimatedNodeCount = _grid.NodeCount();
    estimatedTargets.assign(_targets.begin(), _targets.end());
    // Grid distance to the nearest target at every lattice position: two sweeps.
    const int columns = static_cast<int>(_grid.pathGrid.size());
    const int rows = static_cast<int>(_grid.pathGrid.front().size());
    const int far = columns + rows + 1;
    targetMarks.assign(_grid.Walkable().size(), TargetMarks{far, -1});
    blockedTargets.clear();
    // The top node of every column, left to right: the estimate is the rows left to go.
    isExitRow = _targets.size() == static_cast<std::size_t>(columns);
    for (std::size_t index = 0; isExitRow && index < _targets.size(); ++index) {
        isExitRow =
            _targets[index]->Column() == static_cast<int>(index) && _targets[index]->Row() == rows - 1;
    }
    const auto at = [this, &_grid](int _column, int _row) -> TargetMarks& {
        return targetMarks[_grid.PaddedIndex(_column, _row)];
    };
    for (std::size_t index = _targets.size(); index-- > 0;) {
        const PathCell& node = *_targets[index];
        TargetMarks& target = at(node.Column(), node.Row());
        target.estimate = 0;
        target.order = static_cast<int>(index); // the first place wins
        // A node once walkable stays so; the others may still be blocked when searched.
        const std::size_t padded = _grid.PaddedIndex(node.Column(), node.Row());
        if (_grid.Walkable()[padded] == 0) {
            blockedTargets.push_back(static_cast<std::int32_t>(padded));
        }
    }
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            int& value = at(column, row).estimate;
            if (column > 0) {
                value = std::min(value, at(column - 1, row).estimate + 1);
            }
            if (row > 0) {
                value = std::min(value, at(column, row - 1).estimate + 1);
            }
        }
    }
    for (int column = columns - 1; column >= 0; --column) {
        for (int row = rows - 1; row >= 0; --row) {
            int& value = at(column, row).estimate;
            if (column + 1 < columns) {
                value = std::min(value, at(column + 1, row).estimate + 1);
            }
            if (row + 1 < rows) {
                value = std::min(value, at(column, row + 1).estimate + 1);
            }
        }
    }
    return targetMarks.data();
}

bool PathFinder::FindNearestTarget(PathCell& _start, const TargetMarks* _targets, std::size_t& _winner,
                                   int& _distance) {
    if (!isExitRow) {
        return FindNearestTargetIn<false>(_start, _targets, _winner, _distance);
    }
    const PathGrid& grid = _start.Grid();
    if (!grid.WalkableColumns().empty() &&
        _start.Row() + 1 < static_cast<int>(grid.pathGrid.front().size())) {
        return FindNearestExit(_start, _winner, _distance);
    }
    return FindNearestTargetIn<true>(_start, _targets, _winner, _distance);
}

bool PathFinder::FindNearestExit(const PathCell& _start, std::size_t& _winner, int& _distance) {
    // The same A* as FindNearestTargetIn: level F holds the nodes first
    // reached at F = distance + rows left to go. Within a level only steps up
    // keep F, so a level closes, in each column, every open node that its
    // seeds reach going up; those seed the next level sideways and the one
    // after it downward. Columns are independent within a level, and the
    // first exit closed, from the left, is the earliest of the nearest.
    const PathGrid& grid = _start.Grid();
    const std::vector<std::uint64_t>& walkableColumns = grid.WalkableColumns();
    const int columns = static_cast<int>(walkableColumns.size());
    const std::uint64_t exitBit = std::uint64_t{1} << (grid.pathGrid.front().size() - 1);
    // Open nodes and three levels, each with a column of nothing on both sides.
    const std::size_t stride = static_cast<std::size_t>(columns) + 2;
    columnMasks.assign(4 * stride, 0);
    std::uint64_t* const open = columnMasks.data() + 1;
    std::uint64_t* levels[3] = {open + stride, open + 2 * stride, open + 3 * stride};
    std::copy(walkableColumns.begin(), walkableColumns.end(), open);
    // Columns of each level that may hold seeds.
    int lowest[3] = {columns, columns, columns};
    int highest[3] = {-1, -1, -1};

    const int startColumn = _start.Column();
    const std::uint64_t startBit = std::uint64_t{1} << _start.Row();
    open[startColumn] |= startBit; // whatever stands on it
    int level = static_cast<int>(grid.pathGrid.front().size()) - 1 - _start.Row();
    levels[0][startColumn] = startBit;
    lowest[0] = startColumn;
    highest[0] = startColumn;
    while (lowest[0] <= highest[0] || lowest[1] <= highest[1] || lowest[2] <= highest[2]) {
        std::uint64_t* const seeds = levels[0];
        std::uint64_t* const sideways = levels[1];
        std::uint64_t* const downward = levels[2];
        for (int column = lowest[0]; column <= highest[0]; ++column) {
            const std::uint64_t free = open[column];
            const std::uint64_t reached = seeds[column] & free;
            seeds[column] = 0;
            if (reached == 0) {
                continue;
            }
            // Each seed and the free nodes above it up to the next blocked one:
            // the carry of the sum runs from the lowest seed of each free run
            // to its top.
            const std::uint64_t closed = (free & ~(free + reached)) | reached;
            if ((closed & exitBit) != 0) {
                _winner = static_cast<std::size_t>(column);
                _distance = level;
                return true;
            }
            open[column] = free & ~closed;
            sideways[column - 1] |= closed;
            sideways[column + 1] |= closed;
            downward[column] |= closed >> 1;
            lowest[1] = std::min(lowest[1], column - 1);
            highest[1] = std::max(highest[1], column + 1);
            lowest[2] = std::min(lowest[2], column);
            highest[2] = std::max(highest[2], column);
        }
        // The next level: the buffer just emptied takes the one after that.
        levels[0] = sideways;
        levels[1] = downward;
        levels[2] = seeds;
        lowest[0] = std::max(lowest[1], 0);
        highest[0] = std::min(highest[1], columns - 1);
        lowest[1] = lowest[2];
        highest[1] = highest[2];
        lowest[2] = columns;
        highest[2] = -1;
        ++level;
    }
    return false;
}

template <bool kIsExitRow>
bool PathFinder::FindNearestTargetIn(PathCell& _start, const TargetMarks* _targets, std::size_t& _winner,
                                     int& _distance) {
    // A* with whole-number costs toward all targets at once. The estimate
    // never overshoots and drops by at most a step, so every node is closed at
    // its least distance and F never drops along a step; it rises by at most
    // 2, so the open entries fit four stacks by F mod 4. Which node of a level
    // goes first changes nothing: every node below the least target distance
    // is closed before a target is, and every target at it once F passes it.
    const PathGrid& grid = _start.Grid();
    const std::uint8_t* walkable = grid.Walkable().data();
    const std::int32_t across = grid.PaddedRows();
    LatticeState* const state = BeginLatticeSearch(grid, nearState);
    for (const std::int32_t target : blockedTargets) {
        state[target] = LatticeState::Free; // entered, but only as the end of its own search
    }
    const std::size_t size = grid.Walkable().size();
    if (nearDistance.size() < size) {
        nearDistance.resize(size);
    }
    int* const distances = nearDistance.data();
    // Each node is pushed at most once per neighbour closed, the start once.
    const std::size_t capacity = 4 * size + 1;
    if (nearStackCapacity < capacity) {
        nearStackCapacity = capacity;
        nearStacks.resize(4 * capacity);
    }
    Reached* const stacks = nearStacks.data();
    Reached* tops[4] = {stacks, stacks + capacity, stacks + 2 * capacity, stacks + 3 * capacity};

    const std::int32_t startIndex =
        static_cast<std::int32_t>(grid.PaddedIndex(_start.Column(), _start.Row()));
    state[startIndex] = LatticeState::Open;
    distances[startIndex] = 0;
    int level = _targets[startIndex].estimate; // the F of the entries popped
    *tops[level & 3]++ = Reached{startIndex, 0};
    int best = -1;
    int bestOrder = 0;
    int highest = std::numeric_limits<int>::max(); // F beyond which nothing matters
    while (true) {
        if (tops[level & 3] == stacks + static_cast<std::size_t>(level & 3) * capacity) {
            if (tops[0] == stacks && tops[1] == stacks + capacity && tops[2] == stacks + 2 * capacity &&
                tops[3] == stacks + 3 * capacity) {
                break;
            }
            ++level;
            // Every target at the least distance has F equal to it.
            if (level > highest) {
                break;
            }
            continue;
        }
        const Reached reached = *--tops[level & 3];
        if (state[reached.index] == LatticeState::Closed || distances[reached.index] != reached.distance) {
            continue; // outdated entry of a node reached again more cheaply
        }
        state[reached.index] = LatticeState::Closed;
        if (const TargetMarks& target = _targets[reached.index];
            target.order >= 0 && reached.index != startIndex) {
            if (best < 0 || target.order < bestOrder) {
                best = reached.distance;
                bestOrder = target.order;
                highest = best;
            }
            if (walkable[reached.index] == 0) {
                continue;
            }
        }
        const int distance = reached.distance + 1;
        // Toward the exit row a step up keeps F, sideways adds 1, down 2.
        const auto visit = [&](std::int32_t _step, int _rise) {
            const std::int32_t next = reached.index + _step;
            const LatticeState nextState = state[next];
            if (nextState == LatticeState::Free ||
                (nextState == LatticeState::Open && distance < distances[next])) {
                const int f = kIsExitRow ? level + _rise : distance + _targets[next].estimate;
                if (f > highest) {
                    return;
                }
                state[next] = LatticeState::Open;
                distances[next] = distance;
                *tops[f & 3]++ = Reached{next, distance};
            }
        };
        // Pushed right to up, so that up, the last, goes first within a level.
        visit(across, 1);
        visit(-across, 1);
        visit(-1, 2);
        visit(1, 0);
    }
    _winner = static_cast<std::size_t>(bestOrder);
    _distance = best;
    return best >= 0;
}

std::optional<Path> PathFinder::LatticePath(const PathCell& _start, const PathCell& _target, int _distance) {
    // FindPath's search with the start's cost taken as 0: every cost it
    // compares moves by the same whole number, so it picks the same nodes:
    // the lowest F, then the lowest H, then the earliest entry.
    // - The estimate never overshoots and changes by exactly 1 along a step,
    //   so the picked F never drops, and a node opened from a pick of F f has
    //   F f (H one below the pick's) or f + 2. So every open node has the F of
    //   the current level f or f + 2, and an improved node moves from f + 2
    //   to f.
    // - The pick has the lowest H of its level, so the nodes it adds to the
    //   level have a lower H than every other open node of it: the level is a
    //   stack with the pick on top, its new nodes pushed in entry order.
    // - Nodes enter level f + 2 only when first opened, so in entry order; the
    //   level is sorted by H once it is reached.
    // - The target is picked in the level of its distance, so a later level
    //   need not be kept, though its nodes are opened (they may improve).
    const PathGrid& grid = _start.Grid();
    const std::int32_t across = grid.PaddedRows();
    LatticeState* const state = BeginLatticeSearch(grid, exactState);
    const std::size_t size = grid.Walkable().size();
    if (exactNodes.size() < size) {
        exactNodes.resize(size);
        levelStack.resize(size);
        nextLevel.resize(size);
    }
    ExactNode* const nodes = exactNodes.data();
    std::int32_t* const stackBottom = levelStack.data();
    std::int32_t* top = stackBottom;
    Waiting* const waitingBegin = nextLevel.data();
    Waiting* waitingEnd = waitingBegin;
    const std::int32_t startIndex =
        static_cast<std::int32_t>(grid.PaddedIndex(_start.Column(), _start.Row()));
    const std::int32_t targetIndex =
        static_cast<std::int32_t>(grid.PaddedIndex(_target.Column(), _target.Row()));
    state[targetIndex] = LatticeState::Free; // an uncut target is entered, as the end of the search
    state[startIndex] = LatticeState::Closed;
    nodes[startIndex] =
        ExactNode{0, startIndex, 0, static_cast<std::int16_t>(_start.Column() - _target.Column()),
                  static_cast<std::int16_t>(_start.Row() - _target.Row())};
    int level = std::abs(_start.Column() - _target.Column()) + std::abs(_start.Row() - _target.Row());
    std::uint32_t nextEntryNumber = 0;
    std::int32_t current = startIndex;
    while (current != targetIndex) {
        const ExactNode& from = nodes[current];
        const int distance = from.distance + 1;
        const int columnsAway = from.across;
        const int rowsAway = from.up;
        const bool isNextLevelKept = level + 2 <= _distance;
        // Estimate of a node a step away from the target: one above the pick's.
        const std::uint64_t fartherEstimate = static_cast<std::uint64_t>(level - from.distance + 1) << 32;
        // This pick's nodes for the current level, at most two (the steps toward the target).
        std::int32_t sameLevel[2];
        int sameLevelCount = 0;
        const auto visit = [&](std::int32_t _next, bool _isToward, int _columnsAway, int _rowsAway) {
            ExactNode& next = nodes[_next];
            if (state[_next] == LatticeState::Free) {
                state[_next] = LatticeState::Open;
                next =
                    ExactNode{distance, current, nextEntryNumber++, static_cast<std::int16_t>(_columnsAway),
                              static_cast<std::int16_t>(_rowsAway)};
                if (_isToward) {
                    sameLevel[sameLevelCount++] = _next;
                } else if (isNextLevelKept) {
                    *waitingEnd++ = Waiting{fartherEstimate | next.entry, _next};
                }
            } else if (_isToward && state[_next] == LatticeState::Open && distance < next.distance) {
                next.distance = distance; // now in the current level
                next.parent = current;
                sameLevel[sameLevelCount++] = _next;
            }
        };
        // Up, down, left, right.
        visit(current + 1, rowsAway < 0, columnsAway, rowsAway + 1);
        visit(current - 1, rowsAway > 0, columnsAway, rowsAway - 1);
        visit(current - across, columnsAway > 0, columnsAway - 1, rowsAway);
        visit(current + across, columnsAway < 0, columnsAway + 1, rowsAway);
        if (sameLevelCount == 2 && nodes[sameLevel[1]].entry > nodes[sameLevel[0]].entry) {
            *top++ = sameLevel[1];
            *top++ = sameLevel[0];
        } else {
            for (int index = 0; index < sameLevelCount; ++index) {
                *top++ = sameLevel[index];
            }
        }
        while (top == stackBottom) {
            if (waitingEnd == waitingBegin) {
                return std::nullopt;
            }
            // The next level, lowest H and then earliest entry on top; nodes
            // that moved down to the level just ended are closed by now.
            level += 2;
            std::sort(waitingBegin, waitingEnd,
                      [](const Waiting& _a, const Waiting& _b) { return _a.order > _b.order; });
            for (const Waiting* waiting = waitingBegin; waiting != waitingEnd; ++waiting) {
                if (state[waiting->index] == LatticeState::Open) {
                    *top++ = waiting->index;
                }
            }
            waitingEnd = waitingBegin;
        }
        current = *--top;
        state[current] = LatticeState::Closed;
    }
    Path path(static_cast<std::size_t>(nodes[targetIndex].distance));
    for (std::int32_t index = targetIndex, place = static_cast<std::int32_t>(path.size()); place > 0;
         index = nodes[index].parent) {
        path[static_cast<std::size_t>(--place)] = grid.AtPadded(static_cast<std::size_t>(index));
    }
    return path;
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
