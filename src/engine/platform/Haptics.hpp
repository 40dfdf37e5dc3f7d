#pragma once

#include "engine/core/SceneService.hpp"
#include "engine/platform/HapticsBackend.hpp"

#include <memory>
#include <string>

namespace engine {

// The game's way to vibrate: plays a named preset, with patterns of our own,
// or a breakpoint pattern, through one backend. A pattern that cannot be
// played is refused with an error line. As a scene service it gives the
// backend the real time of each frame, so patterns keep their shape while the
// game is paused.
class Haptics : public SceneService {
public:
    Haptics();
    explicit Haptics(std::unique_ptr<HapticsBackend> _backend);

    void Play(HapticPreset _preset);
    // True when the pattern was valid and handed to the backend.
    bool Play(const HapticPattern& _pattern);
    void Advance(float _seconds);

    HapticsBackend& GetBackend() const { return *backend; }

    static const HapticPattern& PatternOf(HapticPreset _preset);
    // "Selection", "Success", ...; the number for a value outside the list.
    static std::string NameOf(HapticPreset _preset);

    void OnFramePhase(Scene& _scene, FramePhase _phase) override;

private:
    std::unique_ptr<HapticsBackend> backend;
};

} // namespace engine
