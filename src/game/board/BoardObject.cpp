/*
 * Caches the Board above this object when the object starts.
 */
#include "game/board/BoardObject.hpp"

#include "game/board/Board.hpp"

namespace game {

void BoardObject::Start() {
    board = engine::Ref<Board>(GetComponentInParent<Board>());
}

} // namespace game
