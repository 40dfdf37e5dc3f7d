/*
 * Splits cells by a breadth-first flood from the first listed one. TryVisit decides which
 * neighbours join the flood; the listed cells it never reaches form the second group. Group size,
 * then the colours waiting in the front row, decide which group stays in the caller's list and
 * which is returned.
 */
#include "game/board/AreasChecker.hpp"

#include "game/blocks/Piece.hpp"
#include "game/board/Cell.hpp"
#include "game/board/TopBoard.hpp"

#include <algorithm>
#include <set>

namespace game {

void AreasChecker::TryVisit(const Cell& _currentCell, Cell* _neighbor, std::deque<Cell*>& _queue,
                            std::vector<Cell*>& _visited) {
    if (_neighbor == nullptr || std::find(_visited.begin(), _visited.end(), _neighbor) != _visited.end() ||
        !_currentCell.CanConnect(_neighbor)) {
        return;
    }
    // Marked when queued and not when taken out, so a cell reached from two sides enters the queue
    // only once.
    _visited.push_back(_neighbor);
    _queue.push_back(_neighbor);
}

std::optional<CellList> AreasChecker::CheckGrouping(CellList& _currentCells,
                                                    const TopBoard& _topBoard) const {
    Cell* first = _currentCells.empty() ? nullptr : _currentCells.front().Get();
    if (first == nullptr) {
        return std::nullopt;
    }
    // The first group spreads over the whole board, not only the listed cells.
    CellList firstGroup;
    std::deque<Cell*> queue{first};
    std::vector<Cell*> visited{first};
    while (!queue.empty()) {
        Cell* current = queue.front();
        queue.pop_front();
        firstGroup.emplace_back(current);
        TryVisit(*current, current->UpCell(), queue, visited);
        TryVisit(*current, current->RightCell(), queue, visited);
        TryVisit(*current, current->DownCell(), queue, visited);
        TryVisit(*current, current->LeftCell(), queue, visited);
    }

    CellList secondGroup;
    for (const engine::Ref<Cell>& cell : _currentCells) {
        if (std::find(firstGroup.begin(), firstGroup.end(), cell) == firstGroup.end()) {
            secondGroup.push_back(cell);
        }
    }
    if (secondGroup.empty()) {
        return std::nullopt;
    }

    // Pieces already claimed for collection do not count as free colours.
    std::set<MatchType> frontColours;
    for (const engine::Ref<Piece>& piece : _topBoard.GetFirstRow()) {
        if (piece && !piece->WillBeCollected()) {
            frontColours.insert(piece->matchingType);
        }
    }
    const auto score = [&frontColours](const CellList& _group) {
        return std::count_if(_group.begin(), _group.end(), [&frontColours](const engine::Ref<Cell>& cell) {
            return cell && frontColours.count(cell->GetMatchType()) != 0;
        });
    };
    // With three cells each and red free in front, a first group with two reds against one red is
    // returned and the second is kept. On a full tie the first group is kept. The first group's
    // size includes cells the flood found outside the list.
    const bool keepSecond =
        secondGroup.size() > firstGroup.size() ||
        (secondGroup.size() == firstGroup.size() && score(firstGroup) > score(secondGroup));
    if (keepSecond) {
        _currentCells = std::move(secondGroup);
        return firstGroup;
    }
    _currentCells = std::move(firstGroup);
    return secondGroup;
}

} // namespace game
