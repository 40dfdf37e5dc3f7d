/*
 * Turns raw 32-bit draws into ranges and points; all draws advance the same generator, so their
 * order decides the results for a seed.
 */
#include "engine/core/Random.hpp"

namespace engine {

int Random::Range(int _min, int _maxExclusive) {
    if (_maxExclusive <= _min) {
        return _min;
    }
    // Widened before subtracting: -2000000000 to 2000000000 spans 4000000000, too much for an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(_maxExclusive) - _min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    // For a span of 10 the limit is 4294967290, so the top 6 values are drawn again.
    do {
        draw = generator();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(_min) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() { return static_cast<float>(static_cast<double>(generator()) / 4294967295.0); }

float Random::Range(float _min, float _max) { return _min + (_max - _min) * Value(); }

glm::vec2 Random::InsideUnitCircle() {
    while (true) {
        glm::vec2 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (point.x * point.x + point.y * point.y <= 1.0f) {
            return point;
        }
    }
}

} // namespace engine
