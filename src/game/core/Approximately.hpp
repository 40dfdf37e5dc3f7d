#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

// Approximate equality of two floats: rows of the top grid found by z, the
// selection's distance test. Where the game says "exactly", use == instead.
inline bool Approximately(float _a, float _b) {
    const float scale = std::max(std::fabs(_a), std::fabs(_b));
    const float tolerance = std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(_a - _b) < tolerance;
}

} // namespace game
