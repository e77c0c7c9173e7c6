/*
 * Keeps the rasterised picture of a string between frames and copies it to the screen. Draw
 * compares the current text and style with those the picture was made from, has RasterizeText make
 * it again when they differ or the renderer was replaced, then places and turns the result.
 */
#include "engine/Text.h"

#include <cmath>

#include "engine/RenderDevice.h"

namespace eng {

Text::Text() { raycastTarget = false; }
Text::Text(std::string t, int size) : text(std::move(t)), fontSize(size) { raycastTarget = false; }
Text::~Text() { image_.Free(); }

TextStyle Text::StyleFor(float width) const {
  TextStyle st;
  st.size = fontSize;
  st.bold = bold;
  st.align = int(alignment);
  st.lineSpacing = lineSpacing;
  // A wrapping text is rasterised again when its rect's width changes; without wrap the width
  // stays 0 here and a resize costs nothing.
  st.wrapWidth = wrap ? std::max(width, 1.f) : 0;
  return st;
}

Vec2 Text::PreferredSize() const { return MeasureText(text, StyleFor(0)); }

void Text::Draw(const UISpace& space, float groupAlpha) {
  Color col = DrawColor();
  col.a *= groupAlpha;
  if (text.empty() || col.a <= 0.002f) return;
  TextStyle st = StyleFor(space.local.w);
  bool stale = !rastered_ || image_.generation != gfx::Generation() || st != rasterStyle_ || text != rasterText_;
  if (stale) {
    RasterizeText(text, st, image_);
    rasterText_ = text;
    rasterStyle_ = st;
    rastered_ = true;
  }
  if (!image_.glyphs && !image_.emoji) return;
  Rect r = space.Upright();
  float w = float(image_.width) * std::abs(space.scale.x), h = float(image_.height) * std::abs(space.scale.y);
  // Share of the spare room put before the picture: 120 wide in a 200 wide rect starts 0, 40 or 80
  // in. Centred and 260 wide, it starts 30 before the rect.
  float fx = alignment == HAlign::Left ? 0 : alignment == HAlign::Right ? 1 : 0.5f;
  float fy = verticalAlignment == VAlign::Top ? 0 : verticalAlignment == VAlign::Bottom ? 1 : 0.5f;
  SDL_FRect dst{r.x + (r.w - w) * fx, r.y + (r.h - h) * fy, w, h};
  if (space.scale.x == 1 && space.scale.y == 1 && space.angle == 0) {  // whole pixels keep glyphs crisp
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
  }
  gfx::SetContent(image_.serial);
  // Turned with its rectangle, about the rectangle's pivot.
  SDL_FPoint pivot{space.offset.x - dst.x, space.offset.y - dst.y};
  const SDL_FPoint* turn = space.angle != 0 ? &pivot : nullptr;
  if (image_.glyphs) gfx::DrawTexture(image_.glyphs, nullptr, dst, col, space.angle, turn);
  if (image_.emoji) gfx::DrawTexture(image_.emoji, nullptr, dst, Color{1, 1, 1, col.a}, space.angle, turn);
  gfx::SetContent(0);
}

}  // namespace eng
