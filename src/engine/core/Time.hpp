#pragma once

#include <cstdint>

namespace engine {

// Clock of the frame loop. Game time advances by the frame's duration times
// the time scale; unscaled time ignores the scale.
struct Time {
    float deltaTime = 0.0f;          // scaled duration of the current frame
    float unscaledDeltaTime = 0.0f;  // real duration of the current frame
    double time = 0.0;               // game time since the scene began
    double unscaledTime = 0.0;       // real time since the scene began
    float timeScale = 1.0f;          // 0 freezes game time
    std::int64_t frameCount = 0;     // frames stepped so far
    int targetFrameRate = -1;        // frames per second the front end aims at; -1 for its default

    // Slack for comparing elapsed game time with a duration, so that waits of
    // whole numbers of frames end in the frame a designer expects.
    static constexpr double kTolerance = 1e-5;
};

} // namespace engine
