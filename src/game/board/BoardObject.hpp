#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/GameTypes.hpp"

namespace game {

class Board;
class Cell;

// Ties the object standing on a cell (a character) to that cell.
class BoardObject : public engine::Component {
public:
    BoardObjectType boardObjectType = BoardObjectType::Character;
    engine::Ref<Board> board;   // found among the parents when the object starts

    Cell* GetCell() const { return cell.Get(); }
    void SetCell(Cell* _cell) { cell = engine::Ref<Cell>(_cell); }

protected:
    void Start() override;

private:
    engine::Ref<Cell> cell;
};

} // namespace game
