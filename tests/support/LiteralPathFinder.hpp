/*
 * Runs an A* search in the four grid directions, either for the shortest route to one of several
 * targets or just for whether one can be reached. Costs and parent links are stored in the
 * PathCells themselves, so a search overwrites what an earlier one left, and a route must be
 * retraced before the next search starts. FindPath and PathExists both expand through
 * GetNeighbors, which depends on the targetCell member. Ties are settled by list order, so the
 * order of scans and insertions is part of the result.
 */
#pragma once

#include "game/board/PathCell.hpp"
#include "game/board/PathFinder.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

namespace game::support {

// The path search written the plain way, step by step: an open list scanned
// linearly to pick a node and to test membership, a closed set, and one
// complete search per target. PathFinder must give exactly its results and the
// values that a later search or a caller reads.
class LiteralPathFinder {
public:
    // Set by FindPath and kept after it returns; GetNeighbors reads it to let an occupied target
    // through.
    PathCell* targetCell = nullptr;
    PathCell* startCell = nullptr;

    std::optional<Path> FindShortestPathToTargets(PathCell& _start, std::span<PathCell* const> _targets) {
        std::vector<Path> found;
        for (PathCell* target : _targets) {
            std::optional<Path> path = FindPath(_start, *target);
            // A start that is itself the target gives an empty path, which is left out here; with
            // no other target reached, the result is nullopt.
            if (path && !path->empty()) {
                found.push_back(*path);
            }
        }
        if (found.empty()) {
            return std::nullopt;
        }
        Path* shortest = &found.front();
        for (Path& path : found) {
            // The strict comparison keeps the earlier target's route when two have the same number
            // of cells.
            if (path.size() < shortest->size()) {
                shortest = &path;
            }
        }
        return *shortest;
    }

    std::optional<Path> FindPath(PathCell& _start, PathCell& _target) {
        startCell = &_start;
        targetCell = &_target;
        // The start keeps the gCost it came with. That amount is carried into every node reached
        // from it, so it shifts them all alike and does not change which is cheapest.
        std::vector<PathCell*> openList{&_start};
        std::unordered_set<PathCell*> closedSet;
        while (!openList.empty()) {
            PathCell* current = openList.front();
            for (std::size_t index = 1; index < openList.size(); ++index) {
                PathCell* entry = openList[index];
                // Lowest FCost first, then lowest hCost. On a full tie the entry nearer the front
                // stays, which is the one added earlier, since nodes are appended and erasing
                // keeps the order.
                if (entry->FCost() < current->FCost() ||
                    (entry->FCost() == current->FCost() && entry->hCost < current->hCost)) {
                    current = entry;
                }
            }
            openList.erase(std::find(openList.begin(), openList.end(), current));
            closedSet.insert(current);
            if (current == &_target) {
                return RetracePath(_start, _target);
            }
            for (PathCell* neighbor : GetNeighbors(*current)) {
                if (closedSet.count(neighbor) != 0) {
                    continue;
                }
                const float newGCost = current->gCost + GetDistance(*current, *neighbor);
                const bool isOpen = std::find(openList.begin(), openList.end(), neighbor) != openList.end();
                // A node that is not open takes the new costs even if its stored gCost is lower,
                // because that value may be left from an earlier search. This is why the grid
                // needs no reset between searches.
                if (newGCost < neighbor->gCost || !isOpen) {
                    neighbor->gCost = newGCost;
                    neighbor->hCost = GetDistance(*neighbor, _target);
                    neighbor->parentCell = current;
                    if (!isOpen) {
                        openList.push_back(neighbor);
                    }
                }
            }
        }
        return std::nullopt;
    }

    // Searches towards all targets at once and stops at the first one taken from the open list, so
    // a start among the targets returns true at once. With no targets it visits all it can reach
    // and returns false.
    bool PathExists(PathCell& _start, std::span<PathCell* const> _targets) {
        std::unordered_set<PathCell*> targetSet(_targets.begin(), _targets.end());
        _start.parentCell = nullptr;
        _start.gCost = 0.0f;
        _start.hCost = 0.0f;
        std::vector<PathCell*> openList{&_start};
        std::unordered_set<PathCell*> closedSet;
        while (!openList.empty()) {
            PathCell* current = openList.front();
            for (std::size_t index = 1; index < openList.size(); ++index) {
                PathCell* entry = openList[index];
                if (entry->FCost() < current->FCost() ||
                    (entry->FCost() == current->FCost() && entry->hCost < current->hCost)) {
                    current = entry;
                }
            }
            openList.erase(std::find(openList.begin(), openList.end(), current));
            closedSet.insert(current);
            if (targetSet.count(current) != 0) {
                return true;
            }
            for (PathCell* neighbor : GetNeighbors(*current)) {
                if (closedSet.count(neighbor) != 0) {
                    continue;
                }
                const float newGCost = current->gCost + GetDistance(*current, *neighbor);
                const bool isOpen = std::find(openList.begin(), openList.end(), neighbor) != openList.end();
                if (newGCost < neighbor->gCost || !isOpen) {
                    neighbor->gCost = newGCost;
                    // The estimate is the distance to the closest target, so the iteration order
                    // of the set has no effect on it.
                    float nearest = std::numeric_limits<float>::max();
                    for (PathCell* target : targetSet) {
                        nearest = std::min(nearest, GetDistance(*neighbor, *target));
                    }
                    neighbor->hCost = nearest;
                    neighbor->parentCell = current;
                    if (!isOpen) {
                        openList.push_back(neighbor);
                    }
                }
            }
        }
        return false;
    }

    // Follows the parent links back from the end, so they must lead to the start. The result
    // leaves out the start and includes the end: a target three steps away gives three cells.
    Path RetracePath(PathCell& _startNode, PathCell& _endNode) const {
        Path path;
        PathCell* current = &_endNode;
        while (current != &_startNode) {
            path.push_back(current);
            current = current->parentCell;
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    std::vector<PathCell*> GetNeighbors(PathCell& _node) const {
        std::vector<PathCell*> neighbors;
        // This order decides which of several equally short routes is found, as it sets the order
        // in which nodes enter the open list.
        for (PathCell* neighbor : {_node.UpCell(), _node.DownCell(), _node.LeftCell(), _node.RightCell()}) {
            // Without the targetCell exception, a target whose node is not empty could never be
            // reached.
            if (neighbor != nullptr && (neighbor == targetCell || neighbor->IsEmpty())) {
                neighbors.push_back(neighbor);
            }
        }
        return neighbors;
    }

    // Counts steps without diagonals: from column 1, row 2 to column 4, row 0 it is 3 + 2 = 5.
    static float GetDistance(const PathCell& _nodeA, const PathCell& _nodeB) {
        return static_cast<float>(std::abs(_nodeA.Column() - _nodeB.Column()) +
                                  std::abs(_nodeA.Row() - _nodeB.Row()));
    }
};

} // namespace game::support
