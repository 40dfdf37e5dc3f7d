/*
 * Checks a curve held as two parallel lists, times and amplitudes, and reads it by linear
 * interpolation. Validate returns the first problem found or an empty text, and AmplitudeAt relies
 * on the rising times it checks for.
 */
#include "engine/platform/HapticPattern.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

std::string HapticPattern::Validate() const {
    if (times.size() != amplitudes.size()) {
        return "it has " + std::to_string(times.size()) + " times but " + std::to_string(amplitudes.size()) +
               " amplitudes";
    }
    if (times.size() < 2) {
        return "it needs at least two breakpoints";
    }
    for (std::size_t index = 0; index < times.size(); ++index) {
        const std::string at = " at breakpoint " + std::to_string(index);
        if (!std::isfinite(times[index]) || times[index] < 0.0f) {
            return "time " + std::to_string(times[index]) + at + " is not a time from the start";
        }
        // Equal times are allowed and make the amplitude jump.
        if (index > 0 && times[index] < times[index - 1]) {
            return "time " + std::to_string(times[index]) + at + " comes before the one ahead of it";
        }
        if (!std::isfinite(amplitudes[index]) || amplitudes[index] < 0.0f || amplitudes[index] > 1.0f) {
            return "amplitude " + std::to_string(amplitudes[index]) + at + " is outside 0..1";
        }
    }
    if (times.back() <= 0.0f) {
        return "it lasts no time";
    }
    return {};
}

float HapticPattern::AmplitudeAt(float _seconds) const {
    // The end is exclusive: at the last time the result is already 0.
    if (times.empty() || times.size() != amplitudes.size() || _seconds < times.front() ||
        _seconds >= times.back()) {
        return 0.0f;
    }
    // The range test above guarantees a breakpoint on both sides. For times 0, 1, 1, 2 at second
    // 1, to is 3 and from is 2, so the value after the jump applies.
    const auto next = std::upper_bound(times.begin(), times.end(), _seconds);
    const auto to = static_cast<std::size_t>(next - times.begin());
    const std::size_t from = to - 1;
    const float span = times[to] - times[from];
    if (span <= 0.0f) {
        return amplitudes[to];
    }
    // Going from 0.2 at 0 s to 1.0 at 2 s, second 0.5 gives progress 0.25 and amplitude 0.4.
    const float progress = (_seconds - times[from]) / span;
    return amplitudes[from] + (amplitudes[to] - amplitudes[from]) * progress;
}

} // namespace engine
