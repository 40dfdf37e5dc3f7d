/*
 * Maps a side to the one facing it; any other value, Direction::Unknown included, throws
 * std::out_of_range with its number in the message.
 */
#include "game/board/BoardData.hpp"

namespace game {

Direction BoardData::GetOpposite(Direction _dir) {
    switch (_dir) {
    case Direction::Up:
        return Direction::Down;
    case Direction::Right:
        return Direction::Left;
    case Direction::Down:
        return Direction::Up;
    case Direction::Left:
        return Direction::Right;
    default:
        throw std::out_of_range("dir: value out of range: " + std::to_string(static_cast<int>(_dir)));
    }
}

} // namespace game
