#include "game/board/PathFinder.hpp"

#include "game/board/PathCell.hpp"
#include "game/board/PathGrid.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace game {

std::optional<Path> PathFinder::FindShortestPathToTargets(PathCell& _start,
                                                          std::span<PathCell* const> _targets) {
    std::optional<Path> shortest;
    bool isRegionKnown = false;
    std::size_t lastFailing = 0;
    for (std::size_t index = 0; index < _targets.size(); ++index) {
        // A later failing search rewrites everything this one would.
        if (isRegionKnown && isTargetFailing[index] != 0 && index < lastFailing) {
            continue;
        }
        PathCell& target = *_targets[index];
        if (!Search(_start, target)) {
            if (!isRegionKnown) {
                isRegionKnown = true;
                isTargetFailing.assign(_targets.size(), 0);
                for (std::size_t later = index + 1; later < _targets.size(); ++later) {
                    if (!IsReachedFromClosedRegion(*_targets[later])) {
                        isTargetFailing[later] = 1;
                        lastFailing = later;
                    }
                }
            }
            continue;
        }
        // Only a path that beats the best so far is worth building; it must be
        // built now, before the next search rewrites the parents.
        std::size_t length = 0;
        for (const PathCell* node = &target; node != &_start && node != nullptr; node = node->parentCell) {
            ++length;
        }
        if (length > 0 && (!shortest || length < shortest->size())) {
            shortest = RetracePath(_start, target);
        }
    }
    return shortest;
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
    if (_targets.empty()) {
        return false;
    }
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

bool PathFinder::IsReachedFromClosedRegion(const PathCell& _target) const {
    if (&_target.Grid() != searchedGrid) {
        return false;
    }
    if (IsClosed(_target)) {
        return true;
    }
    for (const PathCell* neighbor :
         {_target.UpCell(), _target.DownCell(), _target.LeftCell(), _target.RightCell()}) {
        if (neighbor != nullptr && IsClosed(*neighbor)) {
            return true;
        }
    }
    return false;
}

} // namespace game
