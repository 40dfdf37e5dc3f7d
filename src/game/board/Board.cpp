/*
 * Builds a level from its BoardData, then answers lookups on it and carries out cuts. A cell's
 * position in cellList is its lasting identity: the recorded types of cut cells and the slot index
 * for nearest-cell searches both use it, so the list must keep its order. The slot index is made
 * as soon as the cells are placed, because seating the characters already searches it. Cuts gather
 * the freed characters and announce them in one event at the end.
 */
#include "game/board/Board.hpp"

#include "engine/core/Scene.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/BoardInput.hpp"
#include "game/board/BoardObject.hpp"
#include "game/board/Cell.hpp"
#include "game/board/GridIndex.hpp"
#include "game/board/LevelWinChecker.hpp"
#include "game/board/PathCell.hpp"
#include "game/board/TopBoard.hpp"
#include "game/board/TopCell.hpp"
#include "game/board/dock/Dock.hpp"
#include "game/character/Character.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/tutorial/Tutorial.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

// Lowest world x and z over the live entries.
template <typename T> glm::vec2 LowestXZ(const std::vector<engine::Ref<T>>& _items) {
    // Starts from the largest float, which is also what comes back when no entry is live.
    glm::vec2 lowest(std::numeric_limits<float>::max());
    for (const engine::Ref<T>& item : _items) {
        if (const T* live = item.Get()) {
            const glm::vec3 position = live->GetTransform().GetPosition();
            lowest = glm::min(lowest, glm::vec2(position.x, position.z));
        }
    }
    return lowest;
}

// Gives every entry its column and row, counted from the lowest x and z.
template <typename T, typename Place>
void IndexOnGrid(const std::vector<engine::Ref<T>>& _items, float _step, const Place& _place) {
    if (_items.empty()) {
        return;
    }
    const glm::vec2 lowest = LowestXZ(_items);
    for (const engine::Ref<T>& item : _items) {
        const glm::vec3 position = item->GetTransform().GetPosition();
        _place(*item, GridIndex(position.x, lowest.x, _step), GridIndex(position.z, lowest.y, _step));
    }
}

} // namespace

void Board::Awake() {
    BoardEvents::Instance().onAreaCut.Subscribe(*this, &Board::OnAreaCut);
    LevelEvents::Instance().onLevelWin.Subscribe(*this, &Board::OnLevelWinOrDie);
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &Board::OnLevelWinOrDie);
}

// The events are reached through global instances, so every subscription made in Awake has to be
// taken back here, or they would keep calling a destroyed board.
void Board::OnDestroy() {
    BoardEvents::Instance().onAreaCut.Unsubscribe(*this, &Board::OnAreaCut);
    LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &Board::OnLevelWinOrDie);
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &Board::OnLevelWinOrDie);
}

void Board::Start() {
    // The selection subscribes to the touch events before anything else of the level.
    boardInput = engine::Ref<BoardInput>(GetGameObject().AddComponent<BoardInput>());
    // LoadBoard reads the board data without a null test, so the lookup has to come first. The
    // TopBoard comes last because it is handed the piece list and top grid that LoadBoard fills.
    boardData = GetComponent<BoardData>();
    LoadBoard();
    levelWinChecker = engine::Ref<LevelWinChecker>(GetGameObject().AddComponent<LevelWinChecker>());
    GetGameObject().AddComponent<Tutorial>().CheckTutorial();
    dock = engine::Ref<Dock>(GetGameObject().AddComponent<Dock>());
    TopBoard& top = GetGameObject().AddComponent<TopBoard>();
    topBoard = engine::Ref<TopBoard>(top);
    top.SetPieces(pieceList, topGrid);
}

bool Board::IsHard() const {
    return boardData != nullptr && boardData->isHard;
}

void Board::LoadBoard() {
    engine::Scene& scene = GetScene();
    const GameSkin& skin = GameSettings::GetDesign().gameSkin();
    const BoardData& data = *boardData;

    // 1. Grid slots.
    for (int column = 0; column < data.editorColumns; ++column) {
        // The grid is addressed as column, then row, and starts with empty references; places the
        // layout leaves out stay empty. A negative row count becomes zero, as the cast would turn
        // it into a huge size.
        grid.emplace_back(static_cast<std::size_t>(std::max(0, data.editorRows)));
    }

    // 2. Cells, in layout order.
    if (const engine::Template* cellTemplate = skin.GetCellPrefab()) {
        for (const EditorCellData& record : data.cellsData) {
            engine::GameObject& object =
                scene.Instantiate(*cellTemplate, data.cellsContainer.Get(), record.position);
            Cell* cell = object.GetComponent<Cell>();
            cell->HideEdges(record.edgesToHide, record.diagonalNeighbours);
            // Taken before the append, so it equals the cell's place in cellList. OnCellCut uses
            // it to find the matching entry of cutObjectTypes.
            cell->cellListIndex = static_cast<int>(cellList.size());
            cellList.emplace_back(cell);
        }
    }

    // 3. Cell indexing and names.
    IndexOnGrid(cellList, data.GridStep(), [this](Cell& _cell, int _column, int _row) {
        // The checked access throws when a cell falls outside the editor's column and row counts.
        // A negative index becomes a huge one in the cast and throws too.
        grid.at(static_cast<std::size_t>(_column)).at(static_cast<std::size_t>(_row)) =
            engine::Ref<Cell>(_cell);
        _cell.SetMatrixCellPosition(_column, _row);
        _cell.GetGameObject().SetName("C" + std::to_string(_column) + "_R" + std::to_string(_row));
    });

    // One entry per cell, empty until OnCellCut records what the cell carried.
    cutObjectTypes.assign(cellList.size(), std::nullopt);
    if (!cellList.empty()) {
        const glm::vec2 lowest = LowestXZ(cellList);
        IndexCellsBySlot(lowest.x, lowest.y, data.GridStep());
    }

    // 4. Path grid.
    CreatePathGrid();

    // 5-7. Top grid, top cells and their indexing.
    for (int column = 0; column < data.topEditorColumns; ++column) {
        topGrid.emplace_back(static_cast<std::size_t>(std::max(0, data.topEditorRows)));
    }
    if (const engine::Template* topTemplate = skin.GetTopCell()) {
        for (const EditorTopCellData& record : data.topCellsData) {
            engine::GameObject& object =
                scene.Instantiate(*topTemplate, data.topCellsContainer.Get(), record.position);
            topCellList.emplace_back(object.GetComponent<TopCell>());
        }
    }
    IndexOnGrid(topCellList, data.TopStep(), [this](TopCell& _topCell, int _column, int _row) {
        topGrid.at(static_cast<std::size_t>(_column)).at(static_cast<std::size_t>(_row)) =
            engine::Ref<TopCell>(_topCell);
        _topCell.SetGridPosition(_column, _row);
    });

    // 8. Dock holes, centred on the dock container, left to right.
    if (data.dockCellsNb > 0) {
        const engine::Template* dockTemplate = skin.GetDockCell();
        const float distance = data.dockCellDistance;
        const int count = data.dockCellsNb;
        // Centre of the first hole. For three holes 2 apart this is 1 - 3 = -2, and the following
        // ones land on 0 and 2, symmetric around the container.
        float x = distance * 0.5f - distance * static_cast<float>(count) * 0.5f;
        for (int index = 0; index < count && dockTemplate != nullptr; ++index) {
            engine::GameObject& hole = scene.Instantiate(*dockTemplate, data.dockContainer.Get());
            hole.SetName("DockCell_" + std::to_string(index));
            hole.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
            x += distance;
        }
    }

    // 9. Characters, each seated on its nearest cell.
    for (const EditorCharacterData& record : data.charactersData) {
        const engine::Template* characterTemplate = skin.GetCharacter(record.matchType);
        engine::GameObject& object = scene.Instantiate(*characterTemplate, &GetGameObject(), record.position);
        Character* character = object.GetComponent<Character>();
        character->SetIsHidden(record.isHidden);
        // Only a board without live cells gives null; the character then stands at its recorded
        // position without a seat.
        if (Cell* cell = GetClosestCell(record.position)) {
            cell->SetBoardObject(object.GetComponent<BoardObject>());
        }
    }

    // 10. Pieces, last, so the top grid and the piece list are complete.
    for (const EditorPieceData& record : data.piecesData) {
        const engine::Template* pieceTemplate = skin.GetPiece(record.matchType);
        engine::GameObject& object =
            scene.Instantiate(*pieceTemplate, data.topCellsContainer.Get(), record.position);
        Piece* piece = object.GetComponent<Piece>();
        piece->SetIsHidden(record.isHidden);
        pieceList.emplace_back(piece);
    }
}

void Board::CreatePathGrid() {
    const glm::vec2 lowest = LowestXZ(cellList);
    // An empty grid has no first column to measure, hence the test. All columns are created with
    // the same number of rows, so the first one speaks for the rest.
    const int rows = grid.empty() ? 0 : static_cast<int>(grid.front().size());
    pathGrid.Create(static_cast<int>(grid.size()), rows, lowest.x, lowest.y, boardData->GridStep(),
                    [this](int _column, int _row) { return GetCell(_column, _row); });
}

// Null stands for a position off the grid, a gap in the layout and a destroyed cell alike, so
// callers can ask for neighbours past the edge without checking the bounds.
Cell* Board::GetCell(int _column, int _row) const {
    if (_column < 0 || _row < 0 || _column >= static_cast<int>(grid.size())) {
        return nullptr;
    }
    const auto& column = grid[static_cast<std::size_t>(_column)];
    if (_row >= static_cast<int>(column.size())) {
        return nullptr;
    }
    return column[static_cast<std::size_t>(_row)].Get();
}

// Groups the cellList indices by grid slot in two flat arrays: the cells of slot s are
// slotCells[slotStart[s]] up to, but not including, slotCells[slotStart[s + 1]]. The slot number
// is column * rows + row, which GetClosestCell must compute in the same way.
void Board::IndexCellsBySlot(float _minX, float _minZ, float _step) {
    const int columns = static_cast<int>(grid.size());
    const int rows = grid.empty() ? 0 : static_cast<int>(grid.front().size());
    indexMinX = _minX;
    indexMinZ = _minZ;
    indexStep = _step;
    indexSlack = 0.0f;
    slotStart.assign(static_cast<std::size_t>(columns * rows) + 1, 0);
    slotCells.assign(cellList.size(), 0);
    indexedPositions.assign(cellList.size(), glm::vec3(0.0f));
    std::vector<int> slots(cellList.size(), -1);
    for (std::size_t index = 0; index < cellList.size(); ++index) {
        const Cell* cell = cellList[index].Get();
        if (cell == nullptr) {
            continue;
        }
        const glm::vec3 position = cell->GetTransform().GetPosition();
        const int column = GridIndex(position.x, _minX, _step);
        const int row = GridIndex(position.z, _minZ, _step);
        // A cell outside the grid keeps slot -1 and is left out. That makes slotCells shorter than
        // cellList, which sends GetClosestCell to the full scan.
        if (column < 0 || row < 0 || column >= columns || row >= rows) {
            continue;
        }
        indexedPositions[index] = position;
        slots[index] = column * rows + row;
        // Counted one place further on, so that the running sum below turns counts into starts.
        ++slotStart[static_cast<std::size_t>(slots[index]) + 1];
        // The slack is the largest distance, on either axis, between a cell and the exact centre
        // of its slot. The ring search subtracts it, so cells placed slightly off the grid are
        // still found.
        indexSlack =
            std::max({indexSlack, std::fabs(position.x - (_minX + _step * static_cast<float>(column))),
                      std::fabs(position.z - (_minZ + _step * static_cast<float>(row)))});
    }
    // Slots holding 2, 0 and 1 cells are stored as 0, 2, 0, 1 and become 0, 2, 2, 3: the first
    // slot covers places 0 and 1, the second is empty and the third has place 2.
    for (std::size_t slot = 1; slot < slotStart.size(); ++slot) {
        slotStart[slot] += slotStart[slot - 1];
    }
    // The next free place of each slot, without the closing total. A copy is needed because
    // slotStart itself must keep the starts. Filling in cellList order leaves the indices
    // ascending within a slot.
    std::vector<int> filled(slotStart.begin(), slotStart.end() - 1);
    for (std::size_t index = 0; index < cellList.size(); ++index) {
        if (slots[index] >= 0) {
            slotCells[static_cast<std::size_t>(filled[static_cast<std::size_t>(slots[index])]++)] =
                static_cast<int>(index);
        }
    }
    slotCells.resize(static_cast<std::size_t>(slotStart.back()));
    // Room for rounding in the ring bounds below.
    indexSlack += 1e-3f * std::fabs(_step) + 1e-4f;
}

// Distances are measured in three dimensions while the rings spread over x and z only. A height
// difference can only make a cell farther away, so the ring bounds still hold.
Cell* Board::GetClosestCell(const glm::vec3& _position) const {
    const int columns = static_cast<int>(grid.size());
    const int rows = grid.empty() ? 0 : static_cast<int>(grid.front().size());
    // The index is usable only if it was built for this grid, has a positive step and contains
    // every cell. The negated comparison also turns away a step that is not a number.
    if (slotStart.size() != static_cast<std::size_t>(columns * rows) + 1 || columns == 0 || rows == 0 ||
        !(indexStep > 0.0f) || slotCells.size() != cellList.size()) {
        return GetClosestCellByScan(_position);
    }
    // Rings of slots around the position's slot: a cell k rings out lies at
    // least (k - 1/2) steps away, less the slack, so the search stops once
    // that exceeds the best distance found. Of equally near cells, the first
    // in cellList wins, as in the scan.
    const auto nearestSlot = [this](float _coordinate, float _lowest, int _count) {
        // Clamped as a float first, because converting a very distant coordinate to int would
        // overflow. With five columns 2 apart from 0, x = 100 gives 50 steps, is cut to 5 and ends
        // in column 4.
        const float steps =
            std::clamp((_coordinate - _lowest) / indexStep, -1.0f, static_cast<float>(_count));
        return std::clamp(static_cast<int>(std::nearbyint(steps)), 0, _count - 1);
    };
    const int centreColumn = nearestSlot(_position.x, indexMinX, columns);
    const int centreRow = nearestSlot(_position.z, indexMinZ, rows);
    Cell* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    int bestIndex = 0;
    bool isMoved = false;
    const auto visit = [&](int _column, int _row) {
        if (_column < 0 || _row < 0 || _column >= columns || _row >= rows) {
            return;
        }
        const std::size_t slot = static_cast<std::size_t>(_column * rows + _row);
        for (int place = slotStart[slot]; place < slotStart[slot + 1]; ++place) {
            const int index = slotCells[static_cast<std::size_t>(place)];
            Cell* live = cellList[static_cast<std::size_t>(index)].Get();
            if (live == nullptr) {
                continue;
            }
            const glm::vec3 position = live->GetTransform().GetPosition();
            // Compared with the position stored at indexing time. One moved cell among those
            // visited is enough to discard the ring result.
            isMoved = isMoved || position != indexedPositions[static_cast<std::size_t>(index)];
            const float distance = glm::distance(_position, position);
            // Rings meet the cells in a different order than cellList, so equal distances are
            // settled by the lower index to match the scan.
            if (distance < best || (distance == best && closest != nullptr && index < bestIndex)) {
                best = distance;
                closest = live;
                bestIndex = index;
            }
        }
    };
    // The last argument is a function because the best distance shrinks while the rings are
    // visited. Infinity keeps the search going until a first cell is found.
    VisitRings(centreColumn, centreRow, columns, rows, indexStep, indexSlack, visit, [&] {
        return closest != nullptr ? best : std::numeric_limits<float>::infinity();
    });
    // Cells are not expected to move after the build; if one did, the rings' bounds do not hold.
    return isMoved ? GetClosestCellByScan(_position) : closest;
}

// Looks at every live cell. The strict comparison lets the first of equally near cells win, and
// without live cells the result is null.
Cell* Board::GetClosestCellByScan(const glm::vec3& _position) const {
    Cell* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<Cell>& cell : cellList) {
        Cell* live = cell.Get();
        if (live == nullptr) {
            continue;
        }
        const float distance = glm::distance(_position, live->GetTransform().GetPosition());
        if (distance < best) {
            best = distance;
            closest = live;
        }
    }
    return closest;
}

PathCell* Board::GetClosestExit(const glm::vec3& _position) const {
    PathCell* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    // Only the cells in the path grid's last row count as exits. An empty row gives null, and the
    // first of equally near exits wins.
    for (PathCell* exit : pathGrid.lastRow) {
        const float distance = glm::distance(_position, exit->position);
        if (distance < best) {
            best = distance;
            closest = exit;
        }
    }
    return closest;
}

// A destroyed cell is judged by the type recorded when it was cut, so the result can contain
// references that no longer resolve; callers have to test each one.
std::vector<engine::Ref<Cell>> Board::GetAvailableCells() const {
    std::vector<engine::Ref<Cell>> available;
    for (std::size_t index = 0; index < cellList.size(); ++index) {
        std::optional<BoardObjectType> type;
        if (const Cell* live = cellList[index].Get()) {
            if (const BoardObject* object = live->GetBoardObject()) {
                type = object->boardObjectType;
            }
        } else if (index < cutObjectTypes.size()) {
            // The bounds test matters while the level is being built, when cellList is already
            // filled but the recorded types are not yet allocated.
            type = cutObjectTypes[index];
        }
        // A cell without a board object has no character to offer: left out.
        if (type == BoardObjectType::Character) {
            available.push_back(cellList[index]);
        }
    }
    return available;
}

// Start creates the TopBoard as its last step, so until then there is no piece to offer.
Piece* Board::TryGetPieceOfType(MatchType _matchType) {
    TopBoard* top = topBoard.Get();
    return top != nullptr ? top->TryGetPieceOfType(_matchType) : nullptr;
}

// Has to run while the cell still has its board object. Afterwards the type could no longer be
// read, and GetAvailableCells would drop the cell once it is destroyed.
void Board::OnCellCut(const Cell& _cell) {
    const BoardObject* object = _cell.GetBoardObject();
    if (_cell.cellListIndex >= 0 && static_cast<std::size_t>(_cell.cellListIndex) < cutObjectTypes.size() &&
        object != nullptr) {
        cutObjectTypes[static_cast<std::size_t>(_cell.cellListIndex)] = object->boardObjectType;
    }
}

void Board::OnAreaCut(CellList& _cellsToDestroy) {
    std::vector<Cell*> ordered;
    for (const engine::Ref<Cell>& cell : _cellsToDestroy) {
        if (Cell* live = cell.Get()) {
            ordered.push_back(live);
        }
    }
    // Column by column from the left, each from the exit side down; exact keys.
    std::stable_sort(ordered.begin(), ordered.end(), [](Cell* a, Cell* b) {
        const glm::vec3 pa = a->GetTransform().GetPosition();
        const glm::vec3 pb = b->GetTransform().GetPosition();
        if (pa.x != pb.x) {
            return pa.x < pb.x;
        }
        return pa.z > pb.z;
    });
    auto characters = std::make_shared<std::vector<engine::Ref<Character>>>();
    for (Cell* cell : ordered) {
        // Cut gives back the character it released, or null, so the list names only real
        // characters. It is sent even when it stays empty.
        if (Character* freed = cell->Cut()) {
            characters->emplace_back(freed);
        }
    }
    BoardEvents::Instance().SendOnCut(characters);
}

// The list is taken by value because the routine outlives the call that starts it: the copy lives
// in the coroutine, where a reference could dangle after the first wait. Each cell is resolved
// only when its turn comes, as it may have been destroyed in the meantime.
engine::Routine Board::CutCellsWithDelay(CellList _cells) {
    auto characters = std::make_shared<std::vector<engine::Ref<Character>>>();
    for (const engine::Ref<Cell>& cell : _cells) {
        if (Cell* live = cell.Get()) {
            if (Character* freed = live->Cut()) {
                characters->emplace_back(freed);
            }
        }
        // Every entry costs the pause, dead ones included: four entries take 0.2 seconds before
        // the freed characters are announced.
        co_await engine::WaitForSeconds{0.05f};
    }
    BoardEvents::Instance().SendOnCut(characters);
}

void Board::OnLevelWinOrDie() {
    // A delayed cut still running on this board ends at its current wait, so its remaining cells
    // stay uncut and its closing event is not sent.
    StopAllRoutines();
}

} // namespace game
