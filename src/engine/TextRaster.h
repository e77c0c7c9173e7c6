#pragma once
// Turns a string into pictures for the Text component. Engine-internal.
//
// The string is drawn exactly as stored (fixed Persian texts arrive shaped, in visual order).
// It is split into runs by the font that has the glyphs: Noto Sans Arabic first, DejaVu Sans
// for what it lacks, Noto Color Emoji for emoji (scaled to the text size); spaces, digits and
// punctuation stay in the run they are in. Lines break at "\n" and, with a wrap width, between
// words; a line of right-to-left script keeps its first words (the right end) on the first line.
// The result is two textures of the same size: white glyphs to tint with the text colour, and
// the colour emoji, which only take the alpha.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

struct TextStyle {
  int size = 32;
  bool bold = false;
  int align = 1;          // each line inside the block: 0 left, 1 centre, 2 right
  float lineSpacing = 1;  // multiplies the font's line height
  float wrapWidth = 0;    // 0: no wrapping
  bool operator==(const TextStyle&) const = default;
};

struct TextImage {
  SDL_Texture* glyphs = nullptr;
  SDL_Texture* emoji = nullptr;
  int width = 0;
  int height = 0;
  unsigned generation = 0;
  unsigned serial = 0;  // which rasterisation made the pictures (a new one may reuse a freed address)
  void Free();
};

// False when nothing could be drawn (empty text, missing fonts); `out` is freed either way first.
bool RasterizeText(const std::string& text, const TextStyle& style, TextImage& out);
// The block's white glyphs alone (emoji left out) as a surface the caller frees; nullptr when empty.
// Textures uses it for "text:" pictures that world sprites tint.
SDL_Surface* RasterizeTextGlyphs(const std::string& text, const TextStyle& style);
// Size the block would have, without drawing it.
Vec2 MeasureText(const std::string& text, const TextStyle& style);
// The lines the block is made of, top to bottom, each in visual order (tests, measuring).
std::vector<std::string> LayoutLines(const std::string& text, const TextStyle& style);
// How many times any text has been rasterised (tests check that unchanged texts are not).
int TextRasterCount();

}  // namespace eng
