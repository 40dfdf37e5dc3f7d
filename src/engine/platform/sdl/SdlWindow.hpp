#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window; // SDL's own opaque type, so this header needs no SDL include

namespace engine {

struct WindowSettings {
    std::string title = "Snipwalk";
    int width = 540; // window size in screen coordinates; portrait 9:16
    int height = 960;
    bool resizable = true;
    int multisamples = 4; // anti-aliasing samples asked for; 0 for none
};

// An SDL window with an OpenGL 3.3 core context (depth 24, double-buffered)
// made current on the calling thread; high-DPI aware, so the drawable may
// have more pixels than the window has coordinates. Starts SDL's video part
// and stops it again. Throws std::runtime_error when no window or context can
// be made; without multisampling support it falls back to none.
class SdlWindow {
public:
    explicit SdlWindow(const WindowSettings& _settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* GetHandle() const { return window; }
    glm::ivec2 GetWindowSize() const;   // screen coordinates
    glm::ivec2 GetDrawableSize() const; // pixels
    void SwapBuffers();

    // The last drawn frame as RGBA rows from the top down; read before
    // SwapBuffers.
    std::vector<std::uint8_t> ReadPixels(int& _width, int& _height) const;
    // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe ..." and the like.
    std::string DescribeContext() const;
    int GetMultisamples() const { return multisamples; }

private:
    SDL_Window* window = nullptr;
    void* context = nullptr; // SDL_GLContext
    int multisamples = 0;
};

} // namespace engine
