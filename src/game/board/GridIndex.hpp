#pragma once

#include <algorithm>
#include <cmath>

namespace game {

// Column or row of a position on a grid: the integer nearest to the
// single-precision offset from the grid's lowest coordinate divided by the
// step, an exact half going to the even integer.
inline int GridIndex(float _coordinate, float _lowest, float _step) {
    const float steps = (_coordinate - _lowest) / _step;
    return static_cast<int>(std::nearbyint(steps)); // default rounding: halves to even
}

// Visits the slots of a grid in square rings around a centre slot, nearest
// ring first: `_visit(column, row)` for each slot (out-of-range ones too),
// until a ring's least possible distance, (ring - 1/2) steps less the slack,
// exceeds `_bestDistance()` (what the visits have found so far; infinity while
// nothing is found), or every ring is done.
template <typename Visit, typename BestDistance>
void VisitRings(int _centreColumn, int _centreRow, int _columns, int _rows, float _step, float _slack,
                Visit&& _visit, BestDistance&& _bestDistance) {
    const int rings = std::max(_columns, _rows);
    for (int ring = 0; ring <= rings; ++ring) {
        if ((static_cast<float>(ring) - 0.5f) * _step - _slack > _bestDistance()) {
            break;
        }
        if (ring == 0) {
            _visit(_centreColumn, _centreRow);
            continue;
        }
        for (int column = _centreColumn - ring; column <= _centreColumn + ring; ++column) {
            _visit(column, _centreRow - ring);
            _visit(column, _centreRow + ring);
        }
        for (int row = _centreRow - ring + 1; row < _centreRow + ring; ++row) {
            _visit(_centreColumn - ring, row);
            _visit(_centreColumn + ring, row);
        }
    }
}

} // namespace game
