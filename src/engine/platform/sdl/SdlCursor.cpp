/*
 * Replaces the system pointer with an image loaded from a PNG file, and brings the system pointer
 * back when none is wanted. Show remembers the request, releases the old cursor, then loads,
 * builds and sets the new one; a return after the release leaves the default pointer.
 */
#include "engine/platform/sdl/SdlCursor.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool SameImage(const std::optional<CursorImage>& _a, const std::optional<CursorImage>& _b) {
    if (_a.has_value() != _b.has_value()) {
        return false;
    }
    return !_a || (_a->texture == _b->texture && _a->hotSpot == _b->hotSpot && _a->mode == _b->mode);
}

} // namespace

SdlCursor::~SdlCursor() {
    Release();
}

void SdlCursor::Release() {
    if (cursor != nullptr) {
        // The default cursor is set first, so the one being freed is no longer in use.
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
}

void SdlCursor::Show(const std::optional<CursorImage>& _cursor) {
    if (hasShown && SameImage(shown, _cursor)) {
        return;
    }
    // Recorded before loading, so an image that fails is not read and logged again on every call.
    hasShown = true;
    shown = _cursor;
    Release();
    if (!_cursor || _cursor->texture.empty()) {
        return;
    }
    const std::filesystem::path file = assetsDirectory / (_cursor->texture + ".png");
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        Log::Always("Cursor image " + file.string() + " cannot be read: " + stbi_failure_reason());
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        // The hot spot must lie inside the image: at a width of 32, x = 40 becomes 31.
        const int hotX = std::clamp(static_cast<int>(std::lround(_cursor->hotSpot.x)), 0, width - 1);
        const int hotY = std::clamp(static_cast<int>(std::lround(_cursor->hotSpot.y)), 0, height - 1);
        cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
    }
    // The surface borrowed these pixels without copying them, so they outlive it.
    stbi_image_free(pixels);
    if (cursor == nullptr) {
        Log::Error(std::string("Cursor image ") + file.string() + " cannot be shown: " + SDL_GetError());
        return;
    }
    SDL_SetCursor(cursor);
}

} // namespace engine
