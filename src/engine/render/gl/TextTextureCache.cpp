#include <epoxy/gl.h>

#include "engine/render/gl/TextTextureCache.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

constexpr std::int64_t kKeepFrames = 300;

// The glyphs of one style as an RGBA32 surface (SDL_ttf hands out ARGB8888).
SDL_Surface* RenderRgba(TTF_Font* _font, const std::string& _text) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(_font, _text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    return converted;
}

std::uint8_t AlphaAt(const SDL_Surface& _surface, int _x, int _y) {
    if (_x < 0 || _y < 0 || _x >= _surface.w || _y >= _surface.h) {
        return 0;
    }
    const auto* row = static_cast<const std::uint8_t*>(_surface.pixels) + _y * _surface.pitch;
    return row[_x * 4 + 3];
}

} // namespace

TextTextureCache::TextTextureCache(std::filesystem::path _fontPath) : fontPath(std::move(_fontPath)) {
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("SDL_ttf does not start: ") + TTF_GetError());
        }
        isTtfStartedHere = true;
    }
    if (Font(16, 0) == nullptr) {
        throw std::runtime_error("font " + fontPath.string() + " cannot be opened: " + TTF_GetError());
    }
}

TextTextureCache::~TextTextureCache() {
    for (auto& [key, entry] : entries) {
        glDeleteTextures(1, &entry.texture.texture);
    }
    for (auto& [key, font] : fonts) {
        TTF_CloseFont(font);
    }
    if (isTtfStartedHere) {
        TTF_Quit();
    }
}

_TTF_Font* TextTextureCache::Font(int _pointSize, int _outline) {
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

const TextTexture* TextTextureCache::Get(const std::string& _text, int _pointSize, int _outline) {
    if (_text.empty()) {
        return nullptr;
    }
    const std::string key = std::to_string(_pointSize) + "/" + std::to_string(_outline) + "/" + _text;
    if (auto found = entries.find(key); found != entries.end()) {
        found->second.lastUsedFrame = frame;
        return found->second.texture.texture != 0 ? &found->second.texture : nullptr;
    }
    Entry& entry = entries[key];
    entry.lastUsedFrame = frame;
    if (!Rasterise(_text, _pointSize, _outline, entry.texture)) {
        Log::Error("TextTextureCache: cannot draw \"" + _text + "\": " + TTF_GetError());
        return nullptr; // kept empty, so the failure is reported once
    }
    return &entry.texture;
}

bool TextTextureCache::Rasterise(const std::string& _text, int _pointSize, int _outline,
                                 TextTexture& _texture) {
    TTF_Font* fillFont = Font(_pointSize, 0);
    TTF_Font* outlineFont = _outline > 0 ? Font(_pointSize, _outline) : nullptr;
    if (fillFont == nullptr || (_outline > 0 && outlineFont == nullptr)) {
        return false;
    }
    SDL_Surface* fill = RenderRgba(fillFont, _text);
    if (fill == nullptr) {
        return false;
    }
    SDL_Surface* outline = outlineFont != nullptr ? RenderRgba(outlineFont, _text) : nullptr;
    const int padding = outline != nullptr ? _outline : 0;
    const int width = outline != nullptr ? std::max(outline->w, fill->w + 2 * padding) : fill->w;
    const int height = outline != nullptr ? std::max(outline->h, fill->h + 2 * padding) : fill->h;

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t glyph = AlphaAt(*fill, x - padding, y - padding);
            const std::uint8_t ring = outline != nullptr ? AlphaAt(*outline, x, y) : 0;
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) *
                                          4];
            pixel[0] = glyph;
            pixel[1] = ring;
            pixel[3] = 255;
        }
    }
    SDL_FreeSurface(fill);
    if (outline != nullptr) {
        SDL_FreeSurface(outline);
    }

    glGenTextures(1, &_texture.texture);
    glBindTexture(GL_TEXTURE_2D, _texture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _texture.width = width;
    _texture.height = height;
    _texture.lineHeight = TTF_FontHeight(fillFont);
    _texture.padding = padding;
    return true;
}

void TextTextureCache::EndFrame() {
    ++frame;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsedFrame > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
