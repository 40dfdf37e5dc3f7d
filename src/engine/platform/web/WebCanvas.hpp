#pragma once

#include <glm/vec2.hpp>

#include <string>

namespace engine {

// The page's canvas with a WebGL 2 (OpenGL ES 3.0) context made current: depth
// 24, antialiased by the browser. Its pixel size follows its CSS size times the
// device's pixel ratio, so a phone draws at its full resolution. Throws
// std::runtime_error when the browser gives no WebGL 2.
class WebCanvas {
public:
    explicit WebCanvas(std::string _selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    const std::string& GetSelector() const { return selector; }
    // Sets the pixel size from the CSS size and the pixel ratio; true when it changed.
    bool FitToPage();
    glm::ivec2 GetCssSize() const;      // CSS pixels
    glm::ivec2 GetDrawableSize() const; // canvas pixels

private:
    std::string selector;
    int context = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
};

} // namespace engine
