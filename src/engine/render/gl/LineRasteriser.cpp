/*
 * Draws a line of text with SDL_ttf and packs glyph and outline coverage into the red and green
 * channels of one pixel buffer. Rasterise renders the text once for the fill and, with an outline,
 * a second time for the ring, then merges the two surfaces. Fonts are opened on demand by Font,
 * kept in a map and closed by the destructor.
 */
#include "engine/render/gl/LineRasteriser.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// The glyphs of one style as an RGBA32 surface (SDL_ttf hands out ARGB8888).
SDL_Surface* RenderRgba(TTF_Font* _font, const std::string& _text) {
    // White at full alpha, so the glyphs' coverage ends up in the alpha channel. The caller frees
    // the surface returned.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(_font, _text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    return converted;
}

// Coordinates outside the surface, or no surface at all, read as uncovered; Rasterise relies on
// this when it samples the shifted fill and a missing ring.
std::uint8_t AlphaAt(const SDL_Surface* _surface, int _x, int _y) {
    if (_surface == nullptr || _x < 0 || _y < 0 || _x >= _surface->w || _y >= _surface->h) {
        return 0;
    }
    const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + _y * _surface->pitch;
    // RGBA32 stores its bytes as R, G, B, A on any byte order, so alpha is the fourth.
    return row[_x * 4 + 3];
}

} // namespace

LineRasteriser::LineRasteriser(std::filesystem::path _fontPath) : fontPath(std::move(_fontPath)) {
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("SDL_ttf does not start: ") + TTF_GetError());
        }
        isTtfStartedHere = true;
    }
    // Opening one size now reports a bad font path here instead of at the first text.
    if (Font(16, 0) == nullptr) {
        const std::string error = TTF_GetError();
        // The destructor does not run when a constructor throws, so SDL_ttf is shut down here. The
        // error text is copied before that.
        if (isTtfStartedHere) {
            TTF_Quit();
        }
        throw std::runtime_error("font " + fontPath.string() + " cannot be opened: " + error);
    }
}

LineRasteriser::~LineRasteriser() {
    // Fonts must be closed before TTF_Quit.
    for (auto& [key, font] : fonts) {
        TTF_CloseFont(font);
    }
    if (isTtfStartedHere) {
        TTF_Quit();
    }
}

// The outline is a setting of the font object, so each size and outline pair has its own. A failed
// open is not stored and is tried again on the next call.
_TTF_Font* LineRasteriser::Font(int _pointSize, int _outline) {
    const auto key = std::make_pair(_pointSize, _outline);
    if (auto found = fonts.find(key); found != fonts.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.string().c_str(), _pointSize);
    if (font != nullptr) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontOutline(font, _outline);
        fonts[key] = font;
    }
    return font;
}

int LineRasteriser::LineHeight(int _pointSize) {
    TTF_Font* font = Font(_pointSize, 0);
    return font != nullptr ? TTF_FontHeight(font) : 0;
}

bool LineRasteriser::Rasterise(const std::string& _text, int _pointSize, int _outline,
                               RasterisedLine& _line) {
    TTF_Font* fillFont = Font(_pointSize, 0);
    TTF_Font* ringFont = _outline > 0 ? Font(_pointSize, _outline) : nullptr;
    if (fillFont == nullptr || (_outline > 0 && ringFont == nullptr)) {
        return false;
    }
    SDL_Surface* fill = RenderRgba(fillFont, _text);
    if (fill == nullptr) {
        return false;
    }
    SDL_Surface* ring = ringFont != nullptr ? RenderRgba(ringFont, _text) : nullptr;
    // If the ring cannot be drawn, the line goes on without an outline and padding 0. Otherwise a
    // 100 by 20 fill with outline 2 needs at least 104 by 24 pixels.
    const int padding = ring != nullptr ? _outline : 0;
    const int width = ring != nullptr ? std::max(ring->w, fill->w + 2 * padding) : fill->w;
    const int height = ring != nullptr ? std::max(ring->h, fill->h + 2 * padding) : fill->h;
    _line.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel =
                &_line.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4];
            // The fill is shifted by the padding to sit centred in its ring: with padding 2, its
            // pixel (0, 0) lands on (2, 2).
            pixel[0] = AlphaAt(fill, x - padding, y - padding);
            pixel[1] = AlphaAt(ring, x, y);
            pixel[3] = 255;
        }
    }
    SDL_FreeSurface(fill);
    if (ring != nullptr) {
        SDL_FreeSurface(ring);
    }
    _line.width = width;
    _line.height = height;
    _line.padding = padding;
    _line.lineHeight = TTF_FontHeight(fillFont);
    return true;
}

} // namespace engine
