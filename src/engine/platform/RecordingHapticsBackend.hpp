#pragma once

#include "engine/platform/HapticsBackend.hpp"

#include <optional>
#include <vector>

namespace engine {

// One vibration as the backend received it.
struct HapticPlayback {
    std::optional<HapticPreset> preset; // empty for a pattern played directly
    HapticPattern pattern;

    friend bool operator==(const HapticPlayback&, const HapticPlayback&) = default;
};

// Remembers every vibration asked of it, in order; for tests.
class RecordingHapticsBackend : public HapticsBackend {
public:
    void PlayPreset(HapticPreset _preset, const HapticPattern& _pattern) override {
        playbacks.push_back(HapticPlayback{_preset, _pattern});
    }
    void PlayPattern(const HapticPattern& _pattern) override {
        playbacks.push_back(HapticPlayback{std::nullopt, _pattern});
    }
    void Advance(float _seconds) override { advancedSeconds += _seconds; }

    std::vector<HapticPlayback> playbacks;
    float advancedSeconds = 0.0f;
};

} // namespace engine
