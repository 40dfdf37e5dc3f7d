#include "game/board/Cell.hpp"

namespace game {

Cell::~Cell() = default;

} // namespace game
