#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

class PathCell;
class PathGrid;

// The nodes from the first step after the start up to and including the
// target; the start itself is not in it.
using Path = std::vector<PathCell*>;

// A* over the path grid. A step goes to the node above, below, left or right
// (tried in that order) when that node is free or is the search's target; the
// step cost and the estimate are grid distances. The open node picked next has
// the lowest F, then the lowest H, then the earliest place in the open list.
// The working values (gCost, hCost, parentCell) stay on the shared nodes, as
// the last search that reached each node left them; a start node keeps its
// earlier gCost, which shifts every cost of the search alike.
//
// Paths and working values are those of the plain search that keeps the open
// list as a list (scanned to pick and to test membership) and runs one search
// per target:
// - A node enters the open list at most once per search (closed nodes are
//   skipped for good), so list order is first-entry order and the pick is the
//   minimum of (F, H, entry number): what the heap pops. An improved open node
//   gets a fresh heap entry under its old entry number; the outdated entry is
//   never smaller and is dropped once the node is closed.
// - Open and closed membership are per-search stamps, not list scans.
// - Earlier values on a node are read only for the start: a node that is not
//   open is overwritten before use.
// - A search that fails closes exactly the start's free region and writes every
//   node of it but the start. So a failing search that another failing search
//   follows later in the same target list leaves no trace and is skipped.
//   Which targets fail is read off the first failing search: a target is
//   reached only if it lies in that region or next to it.
class PathFinder : public engine::Component {
public:
    // The shortest path from the start to any target, tried in list order; the
    // first of equally short paths wins. Empty paths do not count.
    std::optional<Path> FindShortestPathToTargets(PathCell& _start, std::span<PathCell* const> _targets);
    std::optional<Path> FindPath(PathCell& _start, PathCell& _target);
    Path RetracePath(PathCell& _startNode, PathCell& _endNode) const;
    // Up, down, left and right, where they exist and are free or targetCell.
    std::vector<PathCell*> GetNeighbors(PathCell& _node) const;
    static float GetDistance(const PathCell& _nodeA, const PathCell& _nodeB);
    // Whether any target can be reached; resets the start's working values and
    // estimates toward the nearest target. Lets through the targetCell of the
    // last FindPath.
    bool PathExists(PathCell& _start, std::span<PathCell* const> _targets);

    PathCell* targetCell = nullptr; // set by every FindPath
    PathCell* startCell = nullptr;  // set by every FindPath

private:
    struct OpenEntry {
        float fCost;
        float hCost;
        std::uint32_t entry; // the node's first-entry number in this search
        PathCell* node;
    };
    // Heap order: true when _a is picked after _b.
    struct IsPickedAfter {
        bool operator()(const OpenEntry& _a, const OpenEntry& _b) const {
            if (_a.fCost != _b.fCost) {
                return _a.fCost > _b.fCost;
            }
            if (_a.hCost != _b.hCost) {
                return _a.hCost > _b.hCost;
            }
            return _a.entry > _b.entry;
        }
    };
    struct NodeMarks {
        std::uint32_t openedIn = 0; // stamp of the search that put the node in the open list
        std::uint32_t closedIn = 0;
        std::uint32_t targetIn = 0;
        std::uint32_t entry = 0;
    };

    // FindPath without building the path: true when the target was reached,
    // its parents then lead back to the start.
    bool Search(PathCell& _start, PathCell& _target);
    void BeginSearch(const PathGrid& _grid);
    bool IsOpen(const PathCell& _node) const;
    bool IsClosed(const PathCell& _node) const;
    void Close(const PathCell& _node);
    // Puts a node whose values were just written into the open list, or
    // refreshes its place there.
    void Push(PathCell& _node);
    // The lowest open node, removed from the open list; null when none is left.
    PathCell* PopLowest();
    // Opens or improves the neighbours of a node just closed; the estimate
    // gives a neighbour's hCost.
    template <typename Estimate> void Expand(PathCell& _current, const Estimate& _estimate);
    // The free neighbours plus targetCell, in neighbour order; returns how many.
    int CollectNeighbors(PathCell& _node, PathCell* (&_neighbors)[4]) const;
    // Reads the closed set of the search just run: can a search reach the target?
    bool IsReachedFromClosedRegion(const PathCell& _target) const;

    std::vector<NodeMarks> marks; // by node index
    std::vector<OpenEntry> openHeap;
    std::vector<char> isTargetFailing;
    std::uint32_t searchStamp = 0;
    std::uint32_t nextEntry = 0;
    const PathGrid* searchedGrid = nullptr;
};

} // namespace game
