#pragma once

#include "engine/platform/HapticsBackend.hpp"

#include <optional>

struct _SDL_GameController; // SDL's own opaque type, so this header needs no SDL include

namespace engine {

// Rumbles the first connected game controller through SDL. It starts only
// SDL's game-controller part, on the first vibration, and needs no window; with
// no controller, or where SDL cannot start it, it does nothing. A pattern is
// followed over time as the backend is advanced; a steady pattern is a single
// rumble of its length. Main thread only.
class SdlRumbleHapticsBackend : public HapticsBackend {
public:
    SdlRumbleHapticsBackend() = default;
    ~SdlRumbleHapticsBackend() override;
    SdlRumbleHapticsBackend(const SdlRumbleHapticsBackend&) = delete;
    SdlRumbleHapticsBackend& operator=(const SdlRumbleHapticsBackend&) = delete;

    void PlayPreset(HapticPreset _preset, const HapticPattern& _pattern) override;
    void PlayPattern(const HapticPattern& _pattern) override;
    void Advance(float _seconds) override;

    // Looks for a controller if none is open yet (starting SDL's part if need be).
    bool HasController();

private:
    bool OpenController();
    void Rumble(float _amplitude, float _seconds);

    bool isSubsystemStarted = false;
    bool isUnavailable = false;
    _SDL_GameController* controller = nullptr;
    std::optional<HapticPattern> playing;
    float elapsed = 0.0f;
    float appliedAmplitude = -1.0f;
};

} // namespace engine
