#pragma once

#include "engine/platform/HapticPattern.hpp"

namespace engine {

// Turns haptic patterns into vibration on some device. Patterns arrive
// validated. A preset comes with our own pattern for it; a device with native
// presets may play those instead.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void PlayPreset(HapticPreset _preset, const HapticPattern& _pattern) = 0;
    virtual void PlayPattern(const HapticPattern& _pattern) = 0;
    // Real time passed since the last call, for backends that shape a pattern over time.
    virtual void Advance(float /*_seconds*/) {}
};

// For devices without haptics and runs that must stay still.
class NullHapticsBackend : public HapticsBackend {
public:
    void PlayPreset(HapticPreset, const HapticPattern&) override {}
    void PlayPattern(const HapticPattern&) override {}
};

} // namespace engine
