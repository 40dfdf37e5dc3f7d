/*
 * Plays a haptic pattern as controller rumble, asking for a new rumble whenever the amplitude
 * changes. PlayPattern opens a controller, stores the pattern and starts the first rumble; Advance
 * then moves elapsed along it and compares the amplitude there with the last one applied. Without
 * a controller the pattern is dropped, so Advance has nothing to follow.
 */
#include "engine/platform/SdlRumbleHapticsBackend.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

SdlRumbleHapticsBackend::~SdlRumbleHapticsBackend() {
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
    }
    if (isSubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlRumbleHapticsBackend::OpenController() {
    // A failed start is remembered, so the error is logged once and later vibrations give up at
    // once.
    if (isUnavailable) {
        return false;
    }
    if (!isSubsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Error(std::string("Haptics: game controllers are not available: ") + SDL_GetError());
            isUnavailable = true;
            return false;
        }
        isSubsystemStarted = true;
    }
    // An unplugged controller is let go so that the search below can find another.
    if (controller != nullptr && SDL_GameControllerGetAttached(controller) == SDL_FALSE) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (controller == nullptr) {
        // Without a window nobody pumps SDL's events, so look for new devices here.
        SDL_GameControllerUpdate();
        const int count = SDL_NumJoysticks();
        for (int index = 0; index < count && controller == nullptr; ++index) {
            if (SDL_IsGameController(index) == SDL_TRUE) {
                controller = SDL_GameControllerOpen(index);
            }
        }
    }
    return controller != nullptr;
}

bool SdlRumbleHapticsBackend::HasController() {
    return OpenController();
}

void SdlRumbleHapticsBackend::Rumble(float _amplitude, float _seconds) {
    // Clamping keeps the product within 16 bits: 1.0 gives 65535, and so does 1.5.
    const auto strength = static_cast<Uint16>(std::lround(std::clamp(_amplitude, 0.0f, 1.0f) * 65535.0f));
    // Rounded up to at least 1 ms: 0.0504 s becomes 51 ms.
    const auto milliseconds = static_cast<Uint32>(std::max(1.0f, std::ceil(_seconds * 1000.0f)));
    // A controller without motors refuses; there is nothing to do about it.
    SDL_GameControllerRumble(controller, strength, strength, milliseconds);
    // The unclamped value is kept because Advance compares it with what AmplitudeAt returns.
    appliedAmplitude = _amplitude;
}

void SdlRumbleHapticsBackend::PlayPreset(HapticPreset /*_preset*/, const HapticPattern& _pattern) {
    PlayPattern(_pattern);
}

void SdlRumbleHapticsBackend::PlayPattern(const HapticPattern& _pattern) {
    if (!OpenController()) {
        playing.reset();
        return;
    }
    playing = _pattern;
    elapsed = 0.0f;
    Rumble(_pattern.AmplitudeAt(0.0f), _pattern.Duration());
}

void SdlRumbleHapticsBackend::Advance(float _seconds) {
    if (!playing) {
        return;
    }
    elapsed += _seconds;
    if (elapsed >= playing->Duration() || controller == nullptr) {
        playing.reset(); // the last rumble ends by itself
        return;
    }
    const float amplitude = playing->AmplitudeAt(elapsed);
    if (amplitude != appliedAmplitude) {
        // The rumble covers all the time left: 0.2 s into a 0.5 s pattern it asks for 0.3 s.
        Rumble(amplitude, playing->Duration() - elapsed);
    }
}

} // namespace engine
