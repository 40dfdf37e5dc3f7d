/*
 * Turns normalised time into eased progress with one formula per ease. ApplyEase settles both ends
 * before the switch, so the formulas only see times strictly between 0 and 1.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of the same width factor, each shifted to its own low point and raised so that
// neighbours meet. The last one ends at 1: (0.125 / 2.75)^2 * 7.5625 + 0.984375.
float OutBounce(float _time) {
    constexpr float kScale = 7.5625f;
    constexpr float kStep = 2.75f;
    if (_time < 1.0f / kStep) {
        return kScale * _time * _time;
    }
    if (_time < 2.0f / kStep) {
        _time -= 1.5f / kStep;
        return kScale * _time * _time + 0.75f;
    }
    if (_time < 2.5f / kStep) {
        _time -= 2.25f / kStep;
        return kScale * _time * _time + 0.9375f;
    }
    _time -= 2.625f / kStep;
    return kScale * _time * _time + 0.984375f;
}

} // namespace

float ApplyEase(Ease _ease, float _time) {
    if (_time <= 0.0f) {
        return 0.0f;
    }
    if (_time >= 1.0f) {
        return 1.0f;
    }
    const float t = _time;
    switch (_ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
    // The first half is the bounce mirrored in time and value, the second half the bounce itself,
    // each at half size. At t = 0.25, OutBounce(0.5) is 0.765625, giving about 0.117.
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case Ease::InOutBack: {
        const float overshoot = kBackOvershoot * 1.525f;
        const float doubled = 2.0f * t;
        if (doubled < 1.0f) {
            return 0.5f * (doubled * doubled * ((overshoot + 1.0f) * doubled - overshoot));
        }
        // Runs from -1 to 0 over the second half, and both halves meet at 0.5.
        const float shifted = doubled - 2.0f;
        return 0.5f * (shifted * shifted * ((overshoot + 1.0f) * shifted + overshoot) + 2.0f);
    }
    }
    return t;
}

} // namespace engine
