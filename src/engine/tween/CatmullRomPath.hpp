#pragma once

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace engine {

// A Catmull-Rom spline through a list of points in full 3D, flattened into a
// polyline of _resolution points per segment and walked by arc length, so a
// tween along it moves at an even speed. The ends continue their last
// segment's direction, so the path leaves the first point heading for the
// second and arrives at the last one along the last segment.
class CatmullRomPath {
public:
    CatmullRomPath(const std::vector<glm::vec3>& _points, int _resolution);

    float GetLength() const { return distances.empty() ? 0.0f : distances.back(); }
    // The point at that fraction of the length; clamped to [0, 1], exact at both ends.
    glm::vec3 PositionAt(float _fraction) const;
    // Like PositionAt, but past the end it goes on straight along the end direction.
    glm::vec3 PositionAhead(float _fraction) const;
    // Fraction of the length at which the path passes through point _index.
    float GetFractionOfPoint(std::size_t _index) const;
    // Unit direction of the last segment; zero when every point is the same.
    glm::vec3 GetEndDirection() const { return endDirection; }

private:
    std::vector<glm::vec3> samples;       // the polyline; every given point is one of them
    std::vector<float> distances;         // length from the start to each sample
    std::vector<std::size_t> pointSample; // sample index of each given point
    glm::vec3 endDirection{0.0f};
};

} // namespace engine
