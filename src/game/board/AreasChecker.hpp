#pragma once

#include "engine/core/Component.hpp"
#include "game/board/BoardEvents.hpp"

#include <deque>
#include <optional>

namespace game {

class Cell;
class TopBoard;

// Splits a list of cells into the group connected to its first cell through
// hidden borders and the rest; keeps one group in the caller's list and
// returns the other (the smaller, or between equals the one with more cells
// of a free front colour). Nothing in the game calls it yet.
class AreasChecker : public engine::Component {
public:
    // _currentCells must hold at least one cell; nothing comes back when every
    // listed cell is connected to the first.
    std::optional<CellList> CheckGrouping(CellList& _currentCells, const TopBoard& _topBoard) const;
    static void TryVisit(const Cell& _currentCell, Cell* _neighbor, std::deque<Cell*>& _queue,
                         std::vector<Cell*>& _visited);
};

} // namespace game
