#pragma once

namespace engine {

// Built-in easing functions: map normalised time in [0, 1] to progress, 0 at
// the start and 1 at the end (Back overshoots in between).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutSine,
    InOutBounce,
    InOutBack,
};

// The ease every tween starts with, sequences excepted (they run linearly).
constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress of _ease at _time; times outside [0, 1] are clamped, so both ends
// are exact.
float ApplyEase(Ease _ease, float _time);

} // namespace engine
