/*
 * Opens a window with an OpenGL 3.3 core context, presents its frames and copies a frame back into
 * memory. The constructor tries one or two setups until one yields both window and context, and
 * throws otherwise, so the other methods can count on having both. The sample count the driver
 * gave is kept: ReadPixels uses it to decide whether to resolve first, and DescribeContext reports
 * it.
 */
#include <epoxy/gl.h>

#include "engine/platform/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

SdlWindow::SdlWindow(const WindowSettings& _settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (_settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    std::string failure;
    // Multisampling is asked for first; drivers without it get a plain context.
    std::vector<int> attempts{0};
    // A request for 4 samples makes the attempts 4, then 0; a request for 0 leaves only the plain
    // one.
    if (_settings.multisamples > 0) {
        attempts.insert(attempts.begin(), _settings.multisamples);
    }
    for (const int samples : attempts) {
        // SDL keeps these attributes globally and applies them when the window and context are
        // created, so they are set afresh before each attempt.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  _settings.width, _settings.height, flags);
        if (window == nullptr) {
            failure = SDL_GetError();
            continue;
        }
        context = SDL_GL_CreateContext(window);
        if (context != nullptr) {
            // What the driver gave, which may be fewer samples than asked for.
            GLint given = 0;
            // SDL makes a new context current as it creates it, so GL can be queried already.
            glGetIntegerv(GL_SAMPLES, &given);
            multisamples = given;
            break;
        }
        failure = SDL_GetError();
        // The next attempt needs a window made with its own attributes, so this one cannot be
        // reused.
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (context == nullptr) {
        // A constructor that throws gets no destructor call, so the video part is released here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no OpenGL 3.3 window: " + failure);
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0); // the frame loop paces itself
}

SdlWindow::~SdlWindow() {
    // Taken down in reverse order of creation: the context before its window, the video part last.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Measured in window units, which on a high-DPI display can be fewer than the pixels of
// GetDrawableSize.
glm::ivec2 SdlWindow::GetWindowSize() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::GetDrawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window);
}

// Returns RGBA bytes, four per pixel, with the top row first and no padding between rows.
std::vector<std::uint8_t> SdlWindow::ReadPixels(int& _width, int& _height) const {
    const glm::ivec2 size = GetDrawableSize();
    _width = size.x;
    _height = size.y;
    // A multisampled frame is resolved into a plain one first: reading it
    // directly gives single samples, without the smoothed edges.
    GLuint resolved = 0;
    GLuint colour = 0;
    if (multisamples > 0) {
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &resolved);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // Both rectangles have the same size, as GL requires when resolving a multisampled buffer.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // glReadPixels takes from the read framebuffer, so that now has to be the resolved copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (multisamples > 0) {
        // The window's own framebuffer is bound again for drawing and reading before the temporary
        // one goes.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &resolved);
        glDeleteRenderbuffers(1, &colour);
    }
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < size.y; ++row) {
        // GL delivers the bottom row first, so rows are copied in reverse: at height 3, output row
        // 0 comes from row 2.
        std::copy_n(bottomUp.begin() +
                        static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(size.y - 1 - row)),
                    rowBytes,
                    topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)));
    }
    return topDown;
}

std::string SdlWindow::DescribeContext() const {
    // glGetString can return null, which must not reach a std::string, so a question mark takes
    // its place.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("OpenGL ") + (version != nullptr ? version : "?") + ", " +
           (renderer != nullptr ? renderer : "?") +
           (multisamples > 0 ? ", " + std::to_string(multisamples) + "x multisampling" : "");
}

} // namespace engine
