#pragma once
// A UI text: drawn exactly as stored (fixed Persian texts arrive shaped, in visual order), in
// Noto Sans Arabic with DejaVu Sans for Latin and colour emoji (see TextRaster.h).
// Placed inside its rect by alignment; lines break at "\n" and, with `wrap`, at the rect's width.
// A text that does not fit overflows its rect rather than being cut.
//
// Cost: the picture is made when first drawn and kept until the text, size, boldness,
// alignment, spacing or wrap width changes; colour and alpha are applied at draw time, so
// fading or recolouring a text never re-rasterises it.
// Unlike Image, a Text does not catch presses unless raycastTarget is set.
#include <string>

#include "engine/Graphic.h"
#include "engine/TextRaster.h"

namespace eng {

class Text : public Graphic {
 public:
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  Text();
  explicit Text(std::string t, int size = 32);
  ~Text() override;

  std::string text;
  int fontSize = 32;  // pixels per em in the logical frame
  bool bold = false;
  HAlign alignment = HAlign::Center;
  VAlign verticalAlignment = VAlign::Middle;
  float lineSpacing = 1;
  bool wrap = false;

  // The block's size at this text and style (unwrapped), measured without drawing.
  Vec2 PreferredSize() const;
  std::string DumpText() const override { return text; }
  void Draw(const UISpace& space, float groupAlpha) override;

  static int RasterCount() { return TextRasterCount(); }

 private:
  TextStyle StyleFor(float width) const;
  TextImage image_;
  std::string rasterText_;
  TextStyle rasterStyle_;
  bool rastered_ = false;
};

}  // namespace eng
