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
// FindPath gives the paths and working values of the plain search that keeps
// the open list as a list (scanned to pick and to test membership):
// - A node enters the open list at most once per search (closed nodes are
//   skipped for good), so list order is first-entry order and the pick is the
//   minimum of (F, H, entry number): what the heap pops. An improved open node
//   gets a fresh heap entry under its old entry number; the outdated entry is
//   never smaller and is dropped once the node is closed.
// - Open and closed membership are per-search stamps, not list scans.
// - Earlier values on a node are read only for the start: a node that is not
//   open is overwritten before use.
//
// FindShortestPathToTargets gives the result of one FindPath per target
// without running them all. Each of those searches finds a shortest path (the
// estimate never overshoots and never drops by more than a step), so the
// winner is the earliest target at the least distance: one search toward all
// targets at once finds it, then one FindPath toward it gives its exact path.
// Only the start's gCost of what the skipped searches would have written is
// ever read again, and it changes no choice. A start that found no way out
// finds none until a node becomes walkable (the grid's walkable version), so
// an unchanged repeat is answered at once.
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
    // estimates toward the nearest target (with no target, the largest float,
    // and the search runs through the start's region in vain). Lets through
    // the targetCell of the last FindPath.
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
    // Working values of the searches that keep them to themselves, by padded
    // lattice index (PathGrid::PaddedIndex).
    struct LatticeMarks {
        std::uint32_t openedIn = 0;
        std::uint32_t closedIn = 0;
        std::uint32_t targetIn = 0;
        std::uint32_t entry = 0;
        int distance = 0;       // steps from the start
        int targetIndex = 0;    // first place of the node in the target list
        std::size_t parent = 0; // padded index
        int column = 0;         // path-grid coordinates, set when opened
        int row = 0;
    };
    struct Reached {
        std::size_t index;
        int distance;
    };
    // FindPath without building the path: true when the target was reached,
    // its parents then lead back to the start.
    bool Search(PathCell& _start, PathCell& _target);
    // The earliest of the targets nearest to the start, one search for all;
    // false when none can be reached.
    bool FindNearestTarget(PathCell& _start, std::span<PathCell* const> _targets, std::size_t& _winner);
    // FindPath's path on the padded lattice, its working values kept here.
    std::optional<Path> LatticePath(const PathCell& _start, const PathCell& _target);
    void BeginLatticeSearch(const PathGrid& _grid);
    // The grid distance from every lattice position to the nearest target.
    const std::vector<int>& EstimatesFor(const PathGrid& _grid, std::span<PathCell* const> _targets);
    // One FindPath per target, for targets that are not all on the start's grid.
    std::optional<Path> FindShortestPathOneByOne(PathCell& _start, std::span<PathCell* const> _targets);
    bool IsKnownToFail(const PathCell& _start, std::span<PathCell* const> _targets) const;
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

    std::vector<NodeMarks> marks; // by node index
    std::vector<OpenEntry> openHeap;
    std::vector<LatticeMarks> lattice;       // by padded index
    std::vector<std::uint64_t> latticeHeap;  // min-heap of LatticePath's open entries
    std::vector<std::size_t> entryNodes;     // padded index by entry number
    std::vector<Reached> distanceBuckets[4]; // open nodes of the search toward all targets, by F mod 4
    std::uint32_t latticeStamp = 0;
    std::uint32_t searchStamp = 0;
    std::uint32_t nextEntry = 0;
    const PathGrid* searchedGrid = nullptr;

    // The targets the estimates were made for.
    std::uint64_t estimatedGrid = 0; // grid id
    std::size_t estimatedNodeCount = 0;
    std::vector<PathCell*> estimatedTargets;
    std::vector<int> estimates; // by padded index

    // The last attempt that found no path, and the grid's walkable version then.
    const PathCell* failedStart = nullptr;
    std::uint64_t failedGrid = 0; // grid id
    std::uint64_t failedVersion = 0;
    std::vector<PathCell*> failedTargets;
};

} // namespace game
