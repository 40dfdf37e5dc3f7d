/*
 * Finds or creates a scene's label list and empties it in the Input phase, so labels added later
 * in a frame last until the next Input phase.
 */
#include "engine/render/ScreenLabels.hpp"

#include "engine/core/Scene.hpp"

namespace engine {

ScreenLabels& ScreenLabels::Of(Scene& _scene) {
    if (ScreenLabels* existing = _scene.GetService<ScreenLabels>()) {
        return *existing;
    }
    return _scene.AddService<ScreenLabels>();
}

void ScreenLabels::OnFramePhase(Scene& /*_scene*/, FramePhase _phase) {
    if (_phase == FramePhase::Input) {
        labels.clear();
    }
}

} // namespace engine
