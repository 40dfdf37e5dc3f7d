/*
 * Measures and paces frames against SDL's performance counter: one method reports the time since
 * the last frame, another sleeps until a deadline that moves on by one period per call.
 */
#include "app/FramePacer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace app {

FramePacer::FramePacer() {
    Restart();
}

double FramePacer::Seconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void FramePacer::Restart() {
    // Negative means that no frame has been timed yet.
    lastFrame = -1.0;
    nextDeadline = Seconds();
}

float FramePacer::NextDeltaTime() {
    const double now = Seconds();
    const double elapsed = lastFrame < 0.0 ? 0.0 : now - lastFrame;
    lastFrame = now;
    return static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(kMaxDeltaTime)));
}

void FramePacer::WaitForNextFrame(int _targetFrameRate) {
    const double period =
        1.0 / static_cast<double>(_targetFrameRate > 0 ? _targetFrameRate : kDefaultFrameRate);
    nextDeadline += period;
    const double now = Seconds();
    // Up to one period late the schedule stands, and the next sleep is shorter for it.
    if (nextDeadline < now - period) {
        nextDeadline = now; // far behind: start afresh from now
        return;
    }
    const double remaining = nextDeadline - now;
    if (remaining > 0.0) {
        // Rounded down to whole milliseconds: 16.7 ms left asks for 16.
        SDL_Delay(static_cast<Uint32>(std::floor(remaining * 1000.0)));
    }
}

} // namespace app
