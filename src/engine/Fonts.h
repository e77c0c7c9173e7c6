#pragma once
// Font cache over SDL2_ttf. Engine-internal (text rasteriser, emoji textures).
//   Persian    Noto Sans Arabic (every presentation form; texts come shaped, in visual order)
//   Latin      DejaVu Sans, for what the Persian font lacks
//   Emoji      Noto Color Emoji, a bitmap font opened at its one strike (109 px)
// Fonts are opened on first use from assets/Fonts and closed by Shutdown (Renderer::Shutdown).
// A missing font file is one error line; text in that font then draws nothing.
#include <SDL_ttf.h>

namespace eng {

enum class FontRole { Persian, Latin, Emoji };

class Fonts {
 public:
  static constexpr int kEmojiStrike = 109;
  static bool Init();
  static void Shutdown();
  // nullptr when the file is missing. The emoji font ignores size and bold.
  static TTF_Font* Get(FontRole role, int size, bool bold = false);
};

}  // namespace eng
