#pragma once

// A window with a GL context drawn off screen by SDL's offscreen driver, so
// renderer and input tests need no display.

#include "engine/platform/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <memory>

namespace testing_support {

inline std::unique_ptr<engine::SdlWindow> MakeOffscreenWindow(int _width, int _height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::WindowSettings settings;
    settings.width = _width;
    settings.height = _height;
    settings.multisamples = 0; // exact colours at edges
    return std::make_unique<engine::SdlWindow>(settings);
}

} // namespace testing_support
