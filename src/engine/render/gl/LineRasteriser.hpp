#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font; // SDL_ttf's own opaque type, so this header needs no SDL include

namespace engine {

// One line of text as RGBA8 pixels, top row first: red is the glyphs'
// coverage, green the coverage of an outline around them (zero without one),
// alpha always full.
struct RasterisedLine {
    int width = 0; // pixels, padding included
    int height = 0;
    int padding = 0;    // outline width on every side, in pixels
    int lineHeight = 0; // the font's line height in pixels, without padding
    std::vector<std::uint8_t> pixels;
};

// Lines of text from one font file through SDL_ttf, the font opened once for
// each size and outline asked for.
class LineRasteriser {
public:
    // Throws std::runtime_error when SDL_ttf does not start or the font cannot be opened.
    explicit LineRasteriser(std::filesystem::path _fontPath);
    ~LineRasteriser();
    LineRasteriser(const LineRasteriser&) = delete;
    LineRasteriser& operator=(const LineRasteriser&) = delete;

    // The text at a size in points with an outline of _outline pixels (none
    // at 0). False when SDL_ttf cannot draw it.
    bool Rasterise(const std::string& _text, int _pointSize, int _outline, RasterisedLine& _line);
    // The font's line height at a size, in pixels; 0 when it cannot be opened.
    int LineHeight(int _pointSize);

private:
    _TTF_Font* Font(int _pointSize, int _outline);

    std::filesystem::path fontPath;
    std::map<std::pair<int, int>, _TTF_Font*> fonts; // (point size, outline)
    bool isTtfStartedHere = false;
};

} // namespace engine
