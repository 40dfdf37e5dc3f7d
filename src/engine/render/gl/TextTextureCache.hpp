#pragma once

#include <epoxy/gl.h>

#include "engine/render/gl/LineRasteriser.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

// A line of text rasterised into a texture: red holds the glyphs' coverage,
// green the coverage of an outline around them (zero without an outline).
// Rows run from the top of the line down.
struct TextTexture {
    GLuint texture = 0;
    int width = 0; // pixels, padding included
    int height = 0;
    int lineHeight = 0; // the font's line height in pixels, without padding
    int padding = 0;    // outline width on every side, in pixels
};

// Text textures made with SDL_ttf from one font file and kept while they are
// used: a texture not asked for during a few hundred frames is dropped. The
// font is opened at each size asked for. Needs a current GL context.
class TextTextureCache {
public:
    // Throws std::runtime_error when the font cannot be opened.
    explicit TextTextureCache(std::filesystem::path _fontPath);
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // The text at a font size in points (about the height of a capital letter
    // plus ascender, in pixels); with an outline of _outline pixels when above
    // zero. nullptr for an empty text or one SDL_ttf cannot draw.
    const TextTexture* Get(const std::string& _text, int _pointSize, int _outline);
    // Counts a frame and drops what has not been used for a while.
    void EndFrame();

    std::size_t GetCachedCount() const { return entries.size(); }

private:
    struct Entry {
        TextTexture texture;
        std::int64_t lastUsedFrame = 0;
    };

    bool Rasterise(const std::string& _text, int _pointSize, int _outline, TextTexture& _texture);

    LineRasteriser rasteriser;
    RasterisedLine line;                  // reused, for its storage
    std::map<std::string, Entry> entries; // by text, size and outline
    std::int64_t frame = 0;
};

} // namespace engine
