/*
 * Sends vibrations to one backend, a silent one when none is given. A preset is looked up in a
 * fixed table and sent together with its pattern, while a caller's own pattern is validated first
 * and refused with an error line. The backend learns of passing time from the late phase of each
 * frame.
 */
#include "engine/platform/Haptics.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

#include <array>

namespace engine {
namespace {

struct PresetEntry {
    const char* name;
    HapticPattern pattern;
};

// Short taps for light moments, firmer and longer ones for impacts, pulse
// trains for outcomes: two rising for success, two falling for a warning,
// three for a failure.
const std::array<PresetEntry, 9>& Presets() {
    // Rows must stay in the order of the HapticPreset values, because the value is used as the
    // index: Warning = 2 picks the third row. In Success the two breakpoints at 0.05 drop the
    // amplitude from 0.5 to 0, and those at 0.12 raise it to 0.9 until 0.2.
    static const std::array<PresetEntry, 9> presets{{
        {"Selection", {{0.0f, 0.012f}, {0.35f, 0.35f}}},
        {"Success", {{0.0f, 0.05f, 0.05f, 0.12f, 0.12f, 0.2f}, {0.5f, 0.5f, 0.0f, 0.0f, 0.9f, 0.9f}}},
        {"Warning", {{0.0f, 0.08f, 0.08f, 0.14f, 0.14f, 0.2f}, {0.8f, 0.8f, 0.0f, 0.0f, 0.5f, 0.5f}}},
        {"Failure",
         {{0.0f, 0.05f, 0.05f, 0.1f, 0.1f, 0.15f, 0.15f, 0.2f, 0.2f, 0.28f},
          {0.8f, 0.8f, 0.0f, 0.0f, 0.8f, 0.8f, 0.0f, 0.0f, 1.0f, 1.0f}}},
        {"LightImpact", {{0.0f, 0.02f}, {0.4f, 0.4f}}},
        {"MediumImpact", {{0.0f, 0.03f}, {0.65f, 0.65f}}},
        {"HeavyImpact", {{0.0f, 0.04f}, {1.0f, 1.0f}}},
        {"RigidImpact", {{0.0f, 0.015f}, {0.9f, 0.9f}}},
        {"SoftImpact", {{0.0f, 0.06f}, {0.5f, 0.1f}}},
    }};
    return presets;
}

// An enum can hold a number outside its list, so this check must come before indexing: with nine
// rows 0 to 8 pass, -1 and 9 do not.
bool IsKnown(HapticPreset _preset) {
    const auto index = static_cast<int>(_preset);
    return index >= 0 && index < static_cast<int>(Presets().size());
}

} // namespace

Haptics::Haptics() : backend(std::make_unique<NullHapticsBackend>()) {}

Haptics::Haptics(std::unique_ptr<HapticsBackend> _backend)
    : backend(_backend ? std::move(_backend) : std::make_unique<NullHapticsBackend>()) {}

const HapticPattern& Haptics::PatternOf(HapticPreset _preset) {
    // Static because it is returned by reference and must outlive the call.
    static const HapticPattern none;
    return IsKnown(_preset) ? Presets()[static_cast<std::size_t>(_preset)].pattern : none;
}

std::string Haptics::NameOf(HapticPreset _preset) {
    return IsKnown(_preset) ? Presets()[static_cast<std::size_t>(_preset)].name
                            : std::to_string(static_cast<int>(_preset));
}

void Haptics::Play(HapticPreset _preset) {
    if (!IsKnown(_preset)) {
        Log::Error("Haptics: no preset " + NameOf(_preset));
        return;
    }
    backend->PlayPreset(_preset, PatternOf(_preset));
}

bool Haptics::Play(const HapticPattern& _pattern) {
    if (const std::string problem = _pattern.Validate(); !problem.empty()) {
        Log::Error("Haptics: pattern refused: " + problem);
        return false;
    }
    backend->PlayPattern(_pattern);
    return true;
}

void Haptics::Advance(float _seconds) {
    backend->Advance(_seconds);
}

void Haptics::OnFramePhase(Scene& _scene, FramePhase _phase) {
    if (_phase == FramePhase::Late) {
        Advance(_scene.GetTime().unscaledDeltaTime);
    }
}

} // namespace engine
