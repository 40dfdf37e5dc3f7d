#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <random>

namespace engine {

// Seedable random numbers. The mapping from raw bits to ranges is our own, so
// a seed gives the same sequence with every standard library.
class Random {
public:
    explicit Random(std::uint32_t _seed = 5489u) : generator(_seed) {}

    void Seed(std::uint32_t _seed) { generator.seed(_seed); }

    // Whole number in [_min, _maxExclusive); _min when the range is empty.
    int Range(int _min, int _maxExclusive);
    // Float in the closed range [_min, _max].
    float Range(float _min, float _max);
    // Float in [0, 1].
    float Value();
    // Point inside the unit disc, uniformly spread.
    glm::vec2 InsideUnitCircle();

private:
    std::mt19937 generator;
};

} // namespace engine
