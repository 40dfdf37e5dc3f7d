#pragma once

// The text calls the renderers make, for the browser build: lines of UTF-8
// rasterised by stb_truetype (engine/platform/web/WebTextRasteriser.cpp).
// Sizes are pixels per em, as on the desktop.

#include "SDL.h"

struct _TTF_Font;
using TTF_Font = _TTF_Font;

constexpr int TTF_HINTING_LIGHT = 1;

int TTF_Init();
int TTF_WasInit();
void TTF_Quit();
const char* TTF_GetError();

// nullptr when the file cannot be read or holds no font.
TTF_Font* TTF_OpenFont(const char* _file, int _pointSize);
void TTF_CloseFont(TTF_Font* _font);
void TTF_SetFontHinting(TTF_Font* _font, int _hinting); // stb_truetype does not hint: ignored
// Glyphs drawn with an outline of that many pixels on every side (0: none).
void TTF_SetFontOutline(TTF_Font* _font, int _outline);
int TTF_FontHeight(const TTF_Font* _font);
// The line in the colour, coverage in alpha; nullptr for a text with no width.
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* _font, const char* _text, SDL_Color _color);
