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

void Board::OnDestroy() {
    BoardEvents::Instance().onAreaCut.Unsubscribe(*this, &Board::OnAreaCut);
    LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &Board::OnLevelWinOrDie);
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &Board::OnLevelWinOrDie);
}

void Board::Start() {
    // The selection subscribes to the touch events before anything else of the level.
    boardInput = engine::Ref<BoardInput>(GetGameObject().AddComponent<BoardInput>());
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
        grid.emplace_back(static_cast<std::size_t>(std::max(0, data.editorRows)));
    }

    // 2. Cells, in layout order.
    if (const engine::Template* cellTemplate = skin.GetCellPrefab()) {
        for (const EditorCellData& record : data.cellsData) {
            engine::GameObject& object =
                scene.Instantiate(*cellTemplate, data.cellsContainer.Get(), record.position);
            Cell* cell = object.GetComponent<Cell>();
            cell->HideEdges(record.edgesToHide, record.diagonalNeighbours);
            cellList.emplace_back(cell);
        }
    }

    // 3. Cell indexing and names.
    IndexOnGrid(cellList, data.GridStep(), [this](Cell& _cell, int _column, int _row) {
        grid.at(static_cast<std::size_t>(_column)).at(static_cast<std::size_t>(_row)) =
            engine::Ref<Cell>(_cell);
        _cell.SetMatrixCellPosition(_column, _row);
        _cell.GetGameObject().SetName("C" + std::to_string(_column) + "_R" + std::to_string(_row));
    });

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
    const int rows = grid.empty() ? 0 : static_cast<int>(grid.front().size());
    pathGrid.Create(static_cast<int>(grid.size()), rows, lowest.x, lowest.y, boardData->GridStep(),
                    [this](int _column, int _row) { return GetCell(_column, _row); });
}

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

Cell* Board::GetClosestCell(const glm::vec3& _position) const {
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
    for (PathCell* exit : pathGrid.lastRow) {
        const float distance = glm::distance(_position, exit->position);
        if (distance < best) {
            best = distance;
            closest = exit;
        }
    }
    return closest;
}

std::vector<Cell*> Board::GetAvailableCells() const {
    std::vector<Cell*> available;
    for (const engine::Ref<Cell>& cell : cellList) {
        // A cut cell is gone with its board object; only live cells can answer.
        Cell* live = cell.Get();
        if (live != nullptr && live->GetBoardObject() != nullptr &&
            live->GetBoardObject()->boardObjectType == BoardObjectType::Character) {
            available.push_back(live);
        }
    }
    return available;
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
        if (Character* freed = cell->Cut()) {
            characters->emplace_back(freed);
        }
    }
    BoardEvents::Instance().SendOnCut(characters);
}

engine::Routine Board::CutCellsWithDelay(CellList _cells) {
    auto characters = std::make_shared<std::vector<engine::Ref<Character>>>();
    for (const engine::Ref<Cell>& cell : _cells) {
        if (Cell* live = cell.Get()) {
            if (Character* freed = live->Cut()) {
                characters->emplace_back(freed);
            }
        }
        co_await engine::WaitForSeconds{0.05f};
    }
    BoardEvents::Instance().SendOnCut(characters);
}

void Board::OnLevelWinOrDie() {
    StopAllRoutines();
}

} // namespace game
