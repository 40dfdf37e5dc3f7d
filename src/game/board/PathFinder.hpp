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
// Both run on the grid's padded lattice with working values of their own:
// toward the exit row the first closes each F level a whole column at a time
// (WalkableColumns), and the exact one keeps its open nodes as a stack per F
// level (see LatticePath). Only the start's gCost of what the skipped searches would have written is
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
    // The lattice searches keep their working values to themselves, by padded
    // lattice index (PathGrid::PaddedIndex). Each search starts from a copy of
    // the grid's walkable mask, so one byte tells a blocked or closed node.
    // (Not a character type, so that its stores alias nothing else.)
    enum class LatticeState : std::uint8_t { Blocked = 0, Free = 1, Open = 2, Closed = 3 };
    struct Reached {
        std::int32_t index; // padded
        int distance;
    };
    struct ExactNode {
        int distance = 0;        // steps from the start
        std::int32_t parent = 0; // padded index
        std::uint32_t entry = 0; // first-entry number in this search
        std::int16_t across = 0; // columns from the target
        std::int16_t up = 0;     // rows from the target
    };
    // An open node of the exact search waiting for the next level.
    struct Waiting {
        std::uint64_t order; // H, then entry number
        std::int32_t index;
    };
    // The lattice searches' tables for one target list: the grid distance to
    // the nearest target and the first place in the list (-1 when none).
    struct TargetMarks {
        int estimate = 0;
        int order = -1;
    };
    // FindPath without building the path: true when the target was reached,
    // its parents then lead back to the start.
    bool Search(PathCell& _start, PathCell& _target);
    // The earliest of the targets nearest to the start, one search for all;
    // false when none can be reached.
    // Its distance is set too.
    bool FindNearestTarget(PathCell& _start, const TargetMarks* _targets, std::size_t& _winner,
                           int& _distance);
    // FindNearestTarget toward the exit row, each level a whole column at a
    // time, for lattices of WalkableColumns; the start must be below the row.
    bool FindNearestExit(const PathCell& _start, std::size_t& _winner, int& _distance);
    // FindNearestTarget with the estimate of the exit row (the rows left to
    // go), or read from the target tables.
    template <bool kIsExitRow>
    bool FindNearestTargetIn(PathCell& _start, const TargetMarks* _targets, std::size_t& _winner,
                             int& _distance);
    // FindPath's path on the padded lattice, its working values kept here.
    // The target is known to lie that many steps from the start.
    std::optional<Path> LatticePath(const PathCell& _start, const PathCell& _target, int _distance);
    // The grid's walkable mask, copied for a lattice search.
    LatticeState* BeginLatticeSearch(const PathGrid& _grid, std::vector<LatticeState>& _state);
    // The target tables of the targets, which must all be in the grid's lattice.
    const TargetMarks* TargetMarksFor(const PathGrid& _grid, std::span<PathCell* const> _targets);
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
    std::uint32_t searchStamp = 0;
    std::uint32_t nextEntry = 0;
    const PathGrid* searchedGrid = nullptr;

    std::vector<LatticeState> nearState; // by padded index
    std::vector<int> nearDistance;
    std::vector<Reached> nearStacks; // four stacks of open entries, by F mod 4
    std::size_t nearStackCapacity = 0;
    std::vector<std::uint64_t> columnMasks; // FindNearestExit's open nodes and levels, by column
    std::vector<LatticeState> exactState;
    std::vector<ExactNode> exactNodes;
    std::vector<std::int32_t> levelStack; // open nodes of the current level, the pick on top
    std::vector<Waiting> nextLevel;       // open nodes of the level after it, in entry order

    // The targets the lattice tables were made for.
    std::uint64_t estimatedGrid = 0; // grid id
    std::size_t estimatedNodeCount = 0;
    std::vector<PathCell*> estimatedTargets;
    std::vector<TargetMarks> targetMarks;     // by padded index
    std::vector<std::int32_t> blockedTargets; // padded indices of targets that had a cell then
    bool isExitRow = false;                   // the targets are the grid's lastRow

    // The last attempt that found no path, and the grid's walkable version then.
    const PathCell* failedStart = nullptr;
    std::uint64_t failedGrid = 0; // grid id
    std::uint64_t failedVersion = 0;
    std::vector<PathCell*> failedTargets;
};

} // namespace game
