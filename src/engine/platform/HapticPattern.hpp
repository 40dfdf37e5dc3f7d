#pragma once

#include <string>
#include <vector>

namespace engine {

// The haptics facility's own presets.
enum class HapticPreset {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

// A vibration as breakpoints: times in seconds from the start, not
// decreasing, and amplitudes from 0 to 1. The amplitude runs linearly from one
// breakpoint to the next; two breakpoints at the same time make a step. The
// pattern ends at its last time. {0, 0.02} with {0.2, 0.2} holds 0.2 for 0.02 s.
struct HapticPattern {
    std::vector<float> times;
    std::vector<float> amplitudes;

    // What is wrong with the pattern, or empty when it can be played.
    std::string Validate() const;
    float Duration() const { return times.empty() ? 0.0f : times.back(); }
    // The amplitude at a moment; 0 before the start and from the end on.
    float AmplitudeAt(float _seconds) const;

    friend bool operator==(const HapticPattern&, const HapticPattern&) = default;
};

} // namespace engine
