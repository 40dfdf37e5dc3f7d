#pragma once

#include "engine/core/Component.hpp"

#include <string>
#include <string_view>

namespace game {

// Capture aid: shows the smoothed frame time and frame rate in the top-left
// corner, as a screen label in dark blue whose height is 2% of the screen's.
class FPSCounter : public engine::Component {
public:
    float deltaTime = 0.0f; // smoothed real frame time, seconds

    // "16.7 ms (60 fps)" for a sixtieth of a second, with the locale's decimal
    // separator (empty: the user's locale) and halves rounded away from zero.
    static std::string FormatLabel(float _deltaTime, std::string_view _localeName = {});

protected:
    // Closes a tenth of the gap to the last frame's real duration (the time
    // scale does not slow it), then adds this frame's label.
    void Update() override;
};

} // namespace game
