#pragma once

#include <glm/vec2.hpp>

namespace engine {

// What a finger did in the current frame.
enum class TouchPhase {
    Began,      // came down this frame
    Moved,      // moved this frame
    Stationary, // down, and did not move this frame
    Ended,      // lifted this frame; gone the next
    Canceled,   // taken away by the system this frame; gone the next
};

// One finger on the screen as seen in the current frame; positions are screen
// pixels, origin at the bottom-left, y up.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // since the previous frame; zero when it began
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
