#pragma once

#include <cmath>

namespace game {

// Column or row of a position on a grid: the integer nearest to the
// single-precision offset from the grid's lowest coordinate divided by the
// step, an exact half going to the even integer.
inline int GridIndex(float _coordinate, float _lowest, float _step) {
    const float steps = (_coordinate - _lowest) / _step;
    return static_cast<int>(std::nearbyint(steps)); // default rounding: halves to even
}

} // namespace game
