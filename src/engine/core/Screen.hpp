#pragma once

namespace engine {

// The surface the game draws on, in pixels; the headless driver sets a virtual one.
struct Screen {
    int width = 1080;
    int height = 1920;

    float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

} // namespace engine
