/*
 * Flattens a spline into samples and records the running length at each, so that a fraction of the
 * length can be turned into a position by binary search. The constructor does all the spline work,
 * and the queries only read the stored arrays. samples and distances run in parallel, one distance
 * per sample, and pointSample links each given point to its place in both.
 */
#include "engine/tween/CatmullRomPath.hpp"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

namespace {

// Uniform Catmull-Rom between _p1 (u = 0) and _p2 (u = 1).
glm::vec3 CatmullRom(const glm::vec3& _p0, const glm::vec3& _p1, const glm::vec3& _p2, const glm::vec3& _p3,
                     float _u) {
    const float u2 = _u * _u;
    const float u3 = u2 * _u;
    return 0.5f * (2.0f * _p1 + (_p2 - _p0) * _u + (2.0f * _p0 - 5.0f * _p1 + 4.0f * _p2 - _p3) * u2 +
                   (3.0f * _p1 - _p0 - 3.0f * _p2 + _p3) * u3);
}

// Written so that _t = 0 and _t = 1 give _from and _to exactly.
glm::vec3 Mix(const glm::vec3& _from, const glm::vec3& _to, float _t) {
    return _from * (1.0f - _t) + _to * _t;
}

} // namespace

CatmullRomPath::CatmullRomPath(const std::vector<glm::vec3>& _points, int _resolution) {
    // At least one step per segment, which leaves straight lines between the points and keeps the
    // division below valid.
    const int resolution = std::max(1, _resolution);
    const std::size_t count = _points.size();
    for (std::size_t index = 0; index < count; ++index) {
        // Taken before the push, so it is the index the point is about to get. Three points at
        // resolution 10 give 21 samples, with the points at 0, 10 and 20.
        pointSample.push_back(samples.size());
        samples.push_back(_points[index]);
        if (index + 1 == count) {
            break;
        }
        const glm::vec3& from = _points[index];
        const glm::vec3& to = _points[index + 1];
        // Mirrored neighbours past the ends keep the end tangents along the end segments.
        const glm::vec3 before = index > 0 ? _points[index - 1] : 2.0f * from - to;
        const glm::vec3 after = index + 2 < count ? _points[index + 2] : 2.0f * to - from;
        // Starts at 1 and stops short of resolution because both ends of the segment are stored as
        // the given points themselves, free of rounding.
        for (int step = 1; step < resolution; ++step) {
            const float u = static_cast<float>(step) / static_cast<float>(resolution);
            samples.push_back(CatmullRom(before, from, to, after, u));
        }
    }
    float length = 0.0f;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        if (index > 0) {
            length += glm::distance(samples[index - 1], samples[index]);
        }
        distances.push_back(length);
    }
    // Walks back from the end past coincident points, since normalising a zero vector gives no
    // usable direction. Stopping at 2 keeps the unsigned index - 2 from wrapping.
    for (std::size_t index = count; index >= 2; --index) {
        const glm::vec3 segment = _points[index - 1] - _points[index - 2];
        if (glm::dot(segment, segment) > 1e-12f) {
            endDirection = glm::normalize(segment);
            break;
        }
    }
}

glm::vec3 CatmullRomPath::PositionAt(float _fraction) const {
    if (samples.empty()) {
        return glm::vec3(0.0f);
    }
    if (_fraction <= 0.0f) {
        return samples.front();
    }
    if (_fraction >= 1.0f) {
        return samples.back();
    }
    const float distance = _fraction * GetLength();
    const auto next = std::upper_bound(distances.begin(), distances.end(), distance);
    // Reached when the path has no length, or when rounding lifts distance up to the total.
    // Otherwise next lies past the first sample, whose distance is 0, so to - 1 is valid.
    if (next == distances.end()) {
        return samples.back();
    }
    const std::size_t to = static_cast<std::size_t>(next - distances.begin());
    const std::size_t from = to - 1;
    const float span = distances[to] - distances[from];
    const float t = span > 0.0f ? (distance - distances[from]) / span : 1.0f;
    return Mix(samples[from], samples[to], t);
}

glm::vec3 CatmullRomPath::PositionAhead(float _fraction) const {
    if (_fraction <= 1.0f) {
        return PositionAt(_fraction);
    }
    const glm::vec3 end = samples.empty() ? glm::vec3(0.0f) : samples.back();
    // On a path of length 10, a fraction of 1.05 lands 0.5 beyond the last point.
    return end + endDirection * ((_fraction - 1.0f) * GetLength());
}

float CatmullRomPath::GetFractionOfPoint(std::size_t _index) const {
    const float length = GetLength();
    // An unknown index and a path without length both give 0, which also avoids dividing by zero.
    if (_index >= pointSample.size() || length <= 0.0f) {
        return 0.0f;
    }
    return distances[pointSample[_index]] / length;
}

} // namespace engine
