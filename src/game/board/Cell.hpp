#pragma once

#include "engine/core/Component.hpp"

namespace game {

class PathCell;

// A square cell of the board at a grid column and row, standing on one node of
// the path grid. Cut cells are destroyed; the path grid then counts their
// node as free.
class Cell : public engine::Component {
public:
    ~Cell() override;

    PathCell* pathCell = nullptr; // node under the cell, set when the path grid is built
    int column = 0;               // grid column, along +x
    int row = 0;                  // grid row, along +z
};

} // namespace game
