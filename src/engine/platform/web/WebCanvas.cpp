/*
 * Puts a WebGL 2 context on the canvas that a CSS selector names and keeps the canvas's pixel size
 * in step with its CSS size. The constructor sizes the canvas first, then creates the context and
 * makes it current; the destructor destroys it. Later layout changes take effect when FitToPage is
 * called again, which compares the wanted size with the canvas's present one.
 */
#include "engine/platform/web/WebCanvas.hpp"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {

WebCanvas::WebCanvas(std::string _selector) : selector(std::move(_selector)) {
    FitToPage();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The browser may discard the pixels once a frame is shown, so a new frame cannot build on the
    // last one.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (handle <= 0) {
        throw std::runtime_error("this browser gives no WebGL 2 context (error " +
                                 std::to_string(static_cast<long long>(handle)) + ")");
    }
    context = static_cast<int>(handle);
    emscripten_webgl_make_context_current(handle);
}

WebCanvas::~WebCanvas() {
    if (context > 0) {
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context));
    }
}

bool WebCanvas::FitToPage() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(selector.c_str(), &cssWidth, &cssHeight);
    // A 390 pixel wide canvas at ratio 3 becomes 1170 pixels wide; a ratio below 1 counts as 1,
    // and a collapsed canvas still gets one pixel.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    const glm::ivec2 current = GetDrawableSize();
    // Setting a canvas's size clears it even when the numbers are the same, so an unchanged size
    // must return early.
    if (current.x == width && current.y == height) {
        return false;
    }
    emscripten_set_canvas_element_size(selector.c_str(), width, height);
    return true;
}

glm::ivec2 WebCanvas::GetCssSize() const {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(selector.c_str(), &cssWidth, &cssHeight);
    return {static_cast<int>(std::lround(cssWidth)), static_cast<int>(std::lround(cssHeight))};
}

glm::ivec2 WebCanvas::GetDrawableSize() const {
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(selector.c_str(), &width, &height);
    return {width, height};
}

} // namespace engine
