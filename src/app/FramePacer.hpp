#pragma once

#include <cstdint>

namespace app {

// Holds the frame loop to a target rate by sleeping until each frame's
// deadline; it never spins. A frame that ends late moves the deadlines on
// rather than rushing the next frames to catch up.
class FramePacer {
public:
    static constexpr int kDefaultFrameRate = 60;
    static constexpr float kMaxDeltaTime =
        0.1f; // longer frames (a stall, a drag of the window) count as this

    FramePacer();

    // Real seconds since the previous call (0 on the first), at most kMaxDeltaTime.
    float NextDeltaTime();
    // Sleeps until the next frame is due; a rate of 0 or below means the default.
    void WaitForNextFrame(int _targetFrameRate);
    // Forgets the time that passed, as after a pause.
    void Restart();

    static double Seconds();

private:
    double lastFrame = -1.0;
    double nextDeadline = 0.0;
};

} // namespace app
