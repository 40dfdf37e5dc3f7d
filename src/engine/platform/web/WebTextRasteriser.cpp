// Text for the browser build: the few SDL_ttf calls of the renderers, over
// stb_truetype, with the font file read from the packed assets.
#include <SDL_ttf.h>

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The font info keeps a pointer into bytes, so bytes must not be changed or reallocated after
// stbtt_InitFont, and the two have to live and die together.
struct FontFile {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

// One opened size of a font. Fonts of different sizes share the same FontFile, while scale,
// metrics and outline belong to each one.
struct _TTF_Font {
    std::shared_ptr<FontFile> file;
    float scale = 1.0f;
    int ascent = 0; // pixels above the baseline
    int height = 0; // ascent plus descent, pixels
    int outline = 0;
};

namespace {

int initCount = 0;
std::string lastError;
std::map<std::string, std::weak_ptr<FontFile>> openFiles; // one copy per font file

// Returns the loaded copy while some font still uses it, otherwise reads the file. The map holds
// weak pointers, so closing the last font frees the bytes and a later open reads them again. On
// failure lastError is set and nothing is remembered, so a later call tries again.
std::shared_ptr<FontFile> ReadFontFile(const std::string& _path) {
    if (auto found = openFiles.find(_path); found != openFiles.end()) {
        if (std::shared_ptr<FontFile> file = found->second.lock()) {
            return file;
        }
    }
    std::ifstream in(_path, std::ios::binary);
    if (!in) {
        lastError = "cannot read " + _path;
        return nullptr;
    }
    auto file = std::make_shared<FontFile>();
    file->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(file->bytes.data(), 0);
    if (file->bytes.empty() || offset < 0 || stbtt_InitFont(&file->info, file->bytes.data(), offset) == 0) {
        lastError = _path + " holds no font stb_truetype can read";
        return nullptr;
    }
    openFiles[_path] = file;
    return file;
}

// The next code point of a UTF-8 text; a broken sequence reads as U+FFFD.
int NextCodePoint(const unsigned char*& _at, const unsigned char* _end) {
    // At least one byte must be left when this is called. The high bits of the lead byte tell how
    // many bytes follow, and each of those adds six bits: 0xC3 0xA9 gives 3, then (3 << 6) | 0x29
    // = 0xE9.
    const unsigned char lead = *_at++;
    int extra = 0;
    int code = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xe0) == 0xc0) {
        extra = 1;
        code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2;
        code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return 0xfffd;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it and a
        // valid character after a cut-off one is kept.
        if (_at == _end || (*_at & 0xc0) != 0x80) {
            return 0xfffd;
        }
        code = (code << 6) | (*_at++ & 0x3f);
    }
    return code;
}

// Rows are packed without padding, and the trailing () zeroes the pixels. SDL_FreeSurface must
// release them as the same array type that is allocated here.
SDL_Surface* NewSurface(int _width, int _height) {
    auto* surface = new SDL_Surface{_width, _height, _width * 4, nullptr};
    surface->pixels =
        new std::uint8_t[static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4]();
    return surface;
}

// Coverage grown by _radius pixels on every side, with a soft edge: what an
// outline stroked round the glyphs covers, glyphs included.
std::vector<std::uint8_t> Dilate(const std::vector<std::uint8_t>& _coverage, int _width, int _height,
                                 int _radius, int& _outWidth, int& _outHeight) {
    // The result is larger than the input by the radius on each side: 10 by 20 with radius 2
    // becomes 14 by 24, and the input's pixel (0, 0) lies at (2, 2).
    _outWidth = _width + 2 * _radius;
    _outHeight = _height + 2 * _radius;
    std::vector<std::uint8_t> grown(
        static_cast<std::size_t>(_outWidth) * static_cast<std::size_t>(_outHeight), 0);
    struct Offset {
        int dx;
        int dy;
        float weight;
    };
    std::vector<Offset> disc;
    for (int dy = -_radius - 1; dy <= _radius + 1; ++dy) {
        for (int dx = -_radius - 1; dx <= _radius + 1; ++dx) {
            // The weight falls from 1 to 0 across one pixel around the radius. For radius 2,
            // distance 1 gives 1, distance 2 gives 0.5 and distance 3 gives 0. Working the disc
            // out once spares the square roots for each covered pixel.
            const float weight = std::clamp(static_cast<float>(_radius) + 0.5f -
                                                std::sqrt(static_cast<float>(dx * dx + dy * dy)),
                                            0.0f, 1.0f);
            if (weight > 0.0f) {
                disc.push_back({dx, dy, weight});
            }
        }
    }
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const std::uint8_t value = _coverage[static_cast<std::size_t>(y * _width + x)];
            if (value == 0) {
                continue;
            }
            for (const Offset& offset : disc) {
                const int gx = x + _radius + offset.dx;
                const int gy = y + _radius + offset.dy;
                if (gx < 0 || gy < 0 || gx >= _outWidth || gy >= _outHeight) {
                    continue;
                }
                std::uint8_t& cell = grown[static_cast<std::size_t>(gy * _outWidth + gx)];
                // The strongest contribution wins. Adding them up would let neighbouring pixels
                // fill in the soft edge until it turned hard.
                cell = std::max(cell, static_cast<std::uint8_t>(static_cast<float>(value) * offset.weight));
            }
        }
    }
    return grown;
}

} // namespace

SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* _surface, Uint32, Uint32) {
    if (_surface == nullptr) {
        return nullptr;
    }
    // The caller gets a second surface and has to free both. Copying in one block relies on the
    // source having packed rows, as NewSurface makes them.
    SDL_Surface* copy = NewSurface(_surface->w, _surface->h);
    std::memcpy(copy->pixels, _surface->pixels,
                static_cast<std::size_t>(_surface->pitch) * static_cast<std::size_t>(_surface->h));
    return copy;
}

void SDL_FreeSurface(SDL_Surface* _surface) {
    if (_surface != nullptr) {
        delete[] static_cast<std::uint8_t*>(_surface->pixels);
        delete _surface;
    }
}

int TTF_Init() {
    ++initCount;
    return 0;
}

int TTF_WasInit() {
    return initCount;
}

void TTF_Quit() {
    // Each quit takes back one init; extra quits stop at zero, so a later TTF_Init still counts as
    // one.
    initCount = std::max(0, initCount - 1);
}

const char* TTF_GetError() {
    return lastError.c_str();
}

TTF_Font* TTF_OpenFont(const char* _file, int _pointSize) {
    if (_file == nullptr || _pointSize <= 0) {
        lastError = "no font file or size";
        return nullptr;
    }
    std::shared_ptr<FontFile> file = ReadFontFile(_file);
    if (!file) {
        return nullptr;
    }
    auto* font = new TTF_Font;
    font->file = std::move(file);
    // The size is taken as pixels per em, not as the height from ascent to descent, so
    // TTF_FontHeight usually differs from it.
    font->scale = stbtt_ScaleForMappingEmToPixels(&font->file->info, static_cast<float>(_pointSize));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font->file->info, &ascent, &descent, &lineGap);
    // Both parts are rounded away from the baseline so that no partly covered row is lost. The
    // descent is negative below the baseline: 18.2 and -4.6 give an ascent of 19 and a height of
    // 19 + 5 = 24.
    font->ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * font->scale));
    font->height = font->ascent - static_cast<int>(std::floor(static_cast<float>(descent) * font->scale));
    return font;
}

void TTF_CloseFont(TTF_Font* _font) {
    // This also drops the font's share of the file, whose bytes go when no other font holds them.
    delete _font;
}

void TTF_SetFontHinting(TTF_Font*, int) {}

void TTF_SetFontOutline(TTF_Font* _font, int _outline) {
    if (_font != nullptr) {
        _font->outline = std::max(0, _outline);
    }
}

int TTF_FontHeight(const TTF_Font* _font) {
    // The outline is not counted: with an outline of 3, a rendered line is 6 pixels taller than
    // this.
    return _font != nullptr ? _font->height : 0;
}

// Draws one line in steps: decode to glyphs, place the pen, add up coverage, grow it for an
// outline, then colour it. The caller owns the returned surface. Line breaks get no special
// treatment; they are looked up as glyphs like other characters.
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* _font, const char* _text, SDL_Color _color) {
    if (_font == nullptr || _text == nullptr || *_text == '\0') {
        lastError = "nothing to draw";
        return nullptr;
    }
    const stbtt_fontinfo& info = _font->file->info;
    const auto* at = reinterpret_cast<const unsigned char*>(_text);
    const auto* end = at + std::strlen(_text);
    std::vector<int> glyphs;
    while (at < end) {
        // A character that the font lacks gives index 0, the font's own missing-glyph shape, so it
        // still takes its place in the line.
        glyphs.push_back(stbtt_FindGlyphIndex(&info, NextCodePoint(at, end)));
    }

    // Pen positions first, to size the line.
    std::vector<float> penX(glyphs.size(), 0.0f);
    float pen = 0.0f;
    int right = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (i > 0) {
            // Kerning depends on the pair, so it is applied before this glyph's position is
            // stored; the first glyph has no partner.
            pen +=
                static_cast<float>(stbtt_GetGlyphKernAdvance(&info, glyphs[i - 1], glyphs[i])) * _font->scale;
        }
        penX[i] = pen;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyphs[i], &advance, &bearing);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The pen is split into a whole column and a fraction: 10.25 is column 10 with a shift of
        // 0.25. Passing the fraction on keeps the letter spacing even, where rounding each pen
        // position would make it jump.
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyphs[i], _font->scale, _font->scale, pen - std::floor(pen),
                                        0.0f, &x0, &y0, &x1, &y1);
        right = std::max(right, static_cast<int>(std::floor(pen)) + x1);
        pen += static_cast<float>(advance) * _font->scale;
    }
    // Ink may reach past the last advance, and a trailing space advances without ink; the larger
    // of the two makes room for both.
    const int width = std::max(right, static_cast<int>(std::ceil(pen)));
    const int height = _font->height;
    if (width <= 0 || height <= 0) {
        lastError = "the text has no width";
        return nullptr;
    }

    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<unsigned char> glyphPixels;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // The shift must be worked out just as in the sizing pass, or the bitmap box would no
        // longer match the width reserved for it.
        const float shift = penX[i] - std::floor(penX[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyphs[i], _font->scale, _font->scale, shift, 0.0f, &x0, &y0,
                                        &x1, &y1);
        const int glyphWidth = x1 - x0;
        const int glyphHeight = y1 - y0;
        // A space has no bitmap, but its advance is already part of the stored pen positions.
        if (glyphWidth <= 0 || glyphHeight <= 0) {
            continue;
        }
        glyphPixels.assign(static_cast<std::size_t>(glyphWidth) * static_cast<std::size_t>(glyphHeight), 0);
        stbtt_MakeGlyphBitmapSubpixel(&info, glyphPixels.data(), glyphWidth, glyphHeight, glyphWidth,
                                      _font->scale, _font->scale, shift, 0.0f, glyphs[i]);
        const int left = static_cast<int>(std::floor(penX[i])) + x0;
        // y0 counts down from the baseline and is negative above it: with an ascent of 19 and y0
        // of -14 the glyph starts in row 5.
        const int top = _font->ascent + y0;
        for (int y = 0; y < glyphHeight; ++y) {
            const int ty = top + y;
            if (ty < 0 || ty >= height) {
                continue;
            }
            for (int x = 0; x < glyphWidth; ++x) {
                const int tx = left + x;
                // Ink can lie left of the start, as when a first glyph has a negative bearing;
                // such columns are cut off.
                if (tx < 0 || tx >= width) {
                    continue;
                }
                std::uint8_t& cell = coverage[static_cast<std::size_t>(ty * width + tx)];
                // Neighbouring glyphs may overlap, so the sum is formed as an int and capped: 200
                // + 100 gives 255, where a byte would wrap to 44.
                const int sum = cell + glyphPixels[static_cast<std::size_t>(y * glyphWidth + x)];
                cell = static_cast<std::uint8_t>(std::min(sum, 255));
            }
        }
    }

    int outWidth = width;
    int outHeight = height;
    if (_font->outline > 0) {
        // From here on the line sits the outline's width in from the left and top, so a caller
        // laying plain text over it must shift by that amount.
        coverage = Dilate(coverage, width, height, _font->outline, outWidth, outHeight);
    }
    SDL_Surface* surface = NewSurface(outWidth, outHeight);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // The colour goes into uncovered pixels too, and only alpha carries the shape, so the
        // colour is not premultiplied. Coverage 128 with a colour alpha of 200 gives 25600 / 255 =
        // 100.
        pixels[i * 4 + 0] = _color.r;
        pixels[i * 4 + 1] = _color.g;
        pixels[i * 4 + 2] = _color.b;
        pixels[i * 4 + 3] = static_cast<std::uint8_t>((coverage[i] * _color.a) / 255);
    }
    return surface;
}
