#pragma once

// The browser build has no SDL. The renderers' text code asks for these few
// surface calls only; they are served by our own rasteriser
// (engine/platform/web/WebTextRasteriser.cpp), which works in RGBA32 only.

#include <cstdint>

using Uint8 = std::uint8_t;
using Uint32 = std::uint32_t;

struct SDL_Color {
    Uint8 r;
    Uint8 g;
    Uint8 b;
    Uint8 a;
};

// Pixels as R, G, B, A bytes, rows from the top down, pitch bytes apart.
struct SDL_Surface {
    int w;
    int h;
    int pitch;
    void* pixels;
};

constexpr Uint32 SDL_PIXELFORMAT_RGBA32 = 1;

// A copy of the surface; every surface here is RGBA32 already.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* _surface, Uint32 _format, Uint32 _flags);
void SDL_FreeSurface(SDL_Surface* _surface);
