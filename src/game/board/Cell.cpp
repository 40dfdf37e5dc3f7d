/*
 * Runs one square of the board: its borders, its highlight, the object standing on it and its
 * removal. Neighbours are not stored but looked up through the Board by column and row, so those
 * lookups give null for gaps and until Start has found the Board. Borders double as walls, since
 * CanConnect reads whether one is shown. Cut ties these together: it reports to the Board, frees
 * the character, empties the path node, updates the neighbours' borders and destroys the game
 * object.
 */
#include "game/board/Cell.hpp"

#include "engine/core/Scene.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardObject.hpp"
#include "game/board/PathCell.hpp"
#include "game/character/Character.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HapticPlayer.hpp"
#include "game/levels/LevelEvents.hpp"

namespace game {
namespace {
void SetShown(const engine::Ref<engine::GameObject>& _border, bool _shown) {
    if (engine::GameObject* border = _border.Get()) {
        border->SetActive(_shown);
    }
}
// A border that isn't set counts as not shown, so CanConnect treats that side as open.
bool IsShown(const engine::Ref<engine::GameObject>& _border) {
    engine::GameObject* border = _border.Get();
    return border != nullptr && border->IsActiveSelf();
}
} // namespace

void Cell::Awake() {
    LevelEvents::Instance().onLevelDie.Subscribe(*this, &Cell::OnLevelDie);
}

void Cell::OnDestroy() {
    LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &Cell::OnLevelDie);
    // Its node is walkable from now on; the path grid counts the change.
    if (pathCell != nullptr && pathCell->cell.Get() == this) {
        pathCell->Empty();
    }
}

void Cell::Start() {
    boardLoader = engine::Ref<Board>(GetComponentInParent<Board>());
}

BoardObject* Cell::GetBoardObject() const {
    return boardObject.Get();
}

Cell* Cell::BoardCell(int _column, int _row) const {
    Board* board = boardLoader.Get();
    return board ? board->GetCell(_column, _row) : nullptr;
}

// Rows grow upwards: from column 2, row 3, up is row 4 and down is row 2.
Cell* Cell::UpCell() const {
    return BoardCell(column, row + 1);
}
Cell* Cell::RightCell() const {
    return BoardCell(column + 1, row);
}
Cell* Cell::DownCell() const {
    return BoardCell(column, row - 1);
}
Cell* Cell::LeftCell() const {
    return BoardCell(column - 1, row);
}

void Cell::SetMatrixCellPosition(int _column, int _row) {
    column = _column;
    row = _row;
}

void Cell::HideEdges(const std::optional<std::vector<Direction>>& _edgeToHide,
                     const std::optional<std::vector<bool>>& _diagonalNeighbours) {
    // Corner flags only reach a per-side hook that draws nothing, so they are
    // read for completeness and change nothing.
    std::vector<bool> corners = _diagonalNeighbours.value_or(std::vector<bool>{});
    if (corners.empty()) {
        corners.assign(4, false);
    }
    // Showing all four first makes the result depend on this call's list, not on borders hidden
    // earlier.
    SetShown(upBorder, true);
    SetShown(rightBorder, true);
    SetShown(downBorder, true);
    SetShown(leftBorder, true);
    if (!_edgeToHide) {
        return;
    }
    for (Direction side : *_edgeToHide) {
        if (side != Direction::Unknown) {
            if (engine::GameObject* border = GetBorder(side)) {
                border->SetActive(false);
            }
        }
    }
}

engine::GameObject* Cell::GetBorder(Direction _direction) const {
    switch (_direction) {
    case Direction::Up:
        return upBorder.Get();
    case Direction::Right:
        return rightBorder.Get();
    case Direction::Down:
        return downBorder.Get();
    case Direction::Left:
        return leftBorder.Get();
    default:
        return nullptr;
    }
}

// Links cell and object both ways, and the object keeps its world position under its new parent.
// Null empties this cell's handle and touches no object.
void Cell::SetBoardObject(BoardObject* _boardObject) {
    boardObject = engine::Ref<BoardObject>(_boardObject);
    if (_boardObject != nullptr) {
        _boardObject->GetGameObject().SetParent(&GetGameObject(), engine::KeepWorld::Yes);
        _boardObject->SetCell(this);
    }
}

void Cell::Highlight(bool _highlight) {
    if (engine::GameObject* highlight = highlightVisual.Get()) {
        highlight->SetActive(_highlight);
    }
    if (_highlight) {
        if (GameManager* manager = GameManager::Instance()) {
            manager->GetHapticPlayer().PlayVibration(GameSettings::GetDesign().vibrationDesign().selectCell);
        }
    }
}

std::array<Cell*, 4> Cell::GetNeighbours() const {
    return {UpCell(), RightCell(), DownCell(), LeftCell()};
}

// Names the side of _cell that faces this one, not the side it lies on. With this cell at column 2
// and _cell at column 3 of the same row, _cell is on the right and the answer is Left.
Direction Cell::GetOppisiteDirectionByCell(const Cell* _cell) const {
    if (_cell == nullptr) {
        return Direction::Unknown;
    }
    if (_cell == UpCell()) {
        return Direction::Down;
    }
    if (_cell == RightCell()) {
        return Direction::Left;
    }
    if (_cell == DownCell()) {
        return Direction::Up;
    }
    if (_cell == LeftCell()) {
        return Direction::Right;
    }
    return Direction::Unknown;
}

// Flips the border instead of setting it, so calling twice for one side restores the first state.
// A side with no cell behind it is left alone.
void Cell::UpdateBorderOnSide(Direction _direction) {
    if (_direction == Direction::Unknown || GetCellByDirection(_direction) == nullptr) {
        return;
    }
    if (engine::GameObject* border = GetBorder(_direction)) {
        border->SetActive(!border->IsActiveSelf());
    }
}

// Looks at this cell's own border, not at the neighbour's facing one, so the answer can differ
// when asked from the other side.
bool Cell::CanConnect(const Cell* _neighbor) const {
    if (_neighbor == nullptr) {
        return false;
    }
    if (_neighbor == UpCell()) {
        return !IsShown(upBorder);
    }
    if (_neighbor == RightCell()) {
        return !IsShown(rightBorder);
    }
    if (_neighbor == DownCell()) {
        return !IsShown(downBorder);
    }
    if (_neighbor == LeftCell()) {
        return !IsShown(leftBorder);
    }
    return false;
}

// Default also stands for no object, a non-character object or a missing Character component, so
// it doesn't prove that a character is there.
MatchType Cell::GetMatchType() const {
    BoardObject* object = GetBoardObject();
    if (object == nullptr || object->boardObjectType != BoardObjectType::Character) {
        return MatchType::Default;
    }
    Character* character = object->GetComponent<Character>();
    return character ? character->matchType : MatchType::Default;
}

Character* Cell::Cut() {
    if (Board* board = boardLoader.Get()) {
        board->OnCellCut(*this);
    }
    Character* freed = nullptr;
    BoardObject* object = GetBoardObject();
    if (object != nullptr && object->boardObjectType == BoardObjectType::Character) {
        freed = object->GetComponent<Character>();
        if (freed != nullptr) {
            freed->TryMove();
        }
        // A cell without a character skips this and leaves its node to OnDestroy.
        if (pathCell != nullptr) {
            pathCell->Empty();
        }
    }
    // Runs before Destroy because each neighbour looks this cell up through the Board and leaves
    // its border alone if it finds none.
    for (Cell* neighbour : GetNeighbours()) {
        if (neighbour != nullptr) {
            neighbour->UpdateBorderOnSide(GetOppisiteDirectionByCell(neighbour));
        }
    }
    GetScene().Destroy(GetGameObject());
    return freed;
}

Cell* Cell::GetCellByDirection(Direction _direction) const {
    switch (_direction) {
    case Direction::Up:
        return UpCell();
    case Direction::Right:
        return RightCell();
    case Direction::Down:
        return DownCell();
    case Direction::Left:
        return LeftCell();
    default:
        return nullptr;
    }
}

bool Cell::IsNeighbour(const Cell* _cell) const {
    return _cell != nullptr &&
           (_cell == UpCell() || _cell == DownCell() || _cell == LeftCell() || _cell == RightCell());
}

std::vector<Direction> Cell::GetHiddenEdges() const {
    std::vector<Direction> hidden;
    for (Direction side : {Direction::Up, Direction::Right, Direction::Left, Direction::Down}) {
        engine::GameObject* border = GetBorder(side);
        // A side with no border object is left out of the list, although CanConnect treats it as
        // open.
        if (border != nullptr && !border->IsActiveSelf()) {
            hidden.push_back(side);
        }
    }
    return hidden;
}

} // namespace game
