#pragma once

#include "engine/input/InputSystem.hpp"

#include <filesystem>
#include <optional>

struct SDL_Cursor;

namespace engine {

// Shows the pointer image the input system asks for: a texture named as an
// asset is read from "<assets>/<name>.png" and made a colour cursor with its
// hot spot. SDL draws colour cursors itself, so both cursor modes look the
// same here. An image that cannot be read leaves the system pointer, with one
// error line. Needs SDL's video part.
class SdlCursor {
public:
    explicit SdlCursor(std::filesystem::path _assetsDirectory)
        : assetsDirectory(std::move(_assetsDirectory)) {}
    ~SdlCursor();
    SdlCursor(const SdlCursor&) = delete;
    SdlCursor& operator=(const SdlCursor&) = delete;

    // Cheap when the image is the one shown already.
    void Show(const std::optional<CursorImage>& _cursor);

private:
    void Release();

    std::filesystem::path assetsDirectory;
    std::optional<CursorImage> shown;
    bool hasShown = false;
    SDL_Cursor* cursor = nullptr;
};

} // namespace engine
