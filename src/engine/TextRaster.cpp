/*
 * Lays a string out into lines of single-font runs and renders them into a glyph picture and an
 * emoji picture. Layout decodes the UTF-8 and cuts it at newlines, WrapParagraph picks the words
 * of each line, and MakeLine splits and measures them. MeasureText and LayoutLines stop there, so
 * they agree with what RenderBlock draws from the same layout. RasterizeText uploads both pictures
 * as textures, while RasterizeTextGlyphs hands back the white one as a surface.
 */
#include "engine/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Fonts.h"
#include "engine/RenderDevice.h"
#include "engine/Surfaces.h"
#include "engine/Utf8.h"

namespace eng {
namespace {

// Also the source of TextImage::serial, so it must only grow; 0 stays the serial of an image never
// rasterised.
int g_rasterCount = 0;
constexpr float kEmojiHeight = 1.15f;  // emoji height in text sizes

// A stretch of text drawn with one font. The width is in final pixels, so for emoji it is the
// width after scaling.
struct Run {
  FontRole role;
  std::string utf8;
  int width = 0;
};

struct Line {
  std::vector<Run> runs;
  int width = 0;
};

bool IsEmojiBase(char32_t c) { return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x1F1E6 && c <= 0x1F1FF); }
// Code points that extend the emoji before them: zero width joiner, variation selector 16, skin
// tones, tags and the keycap. They must stay in its run to be drawn with it.
bool IsEmojiJoiner(char32_t c) {
  return c == 0x200D || c == 0xFE0F || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) || c == 0x20E3;
}
// Setting bit 0x20 folds ASCII capitals to small letters ('A' 0x41 becomes 0x61), so all ASCII
// except letters counts as neutral.
bool IsNeutral(char32_t c) { return c == ' ' || c == 0xA0 || (c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z')); }
bool IsRtl(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Any font may be null. Has then answers false, which sends its characters on to the next font.
struct Fontset {
  TTF_Font* persian;
  TTF_Font* latin;
  TTF_Font* emoji;
  TTF_Font* Of(FontRole r) const { return r == FontRole::Persian ? persian : r == FontRole::Latin ? latin : emoji; }
  bool Has(FontRole r, char32_t c) const {
    TTF_Font* f = Of(r);
    return f && TTF_GlyphIsProvided32(f, Uint32(c));
  }
};

Fontset FontsFor(const TextStyle& st) {
  return {Fonts::Get(FontRole::Persian, st.size, st.bold), Fonts::Get(FontRole::Latin, st.size, st.bold),
          Fonts::Get(FontRole::Emoji, Fonts::kEmojiStrike)};
}

// The emoji font is opened at one fixed size, so its pictures are scaled to the text: at size 40
// and a font height of 115 the factor is 46 / 115 = 0.4. Without the font it is 0.
float EmojiScale(const Fontset& fs, const TextStyle& st) {
  int h = fs.emoji ? TTF_FontHeight(fs.emoji) : 0;
  return h > 0 ? kEmojiHeight * float(st.size) / float(h) : 0;
}

int RunWidth(const Fontset& fs, const TextStyle& st, const Run& r) {
  TTF_Font* f = fs.Of(r.role);
  int w = 0, h = 0;
  if (!f || r.utf8.empty() || TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h) != 0) return 0;
  if (r.role == FontRole::Emoji) return int(std::lround(float(w) * EmojiScale(fs, st)));
  return w;
}

// Splits one line of code points into font runs and measures them.
Line MakeLine(const Fontset& fs, const TextStyle& st, const std::vector<char32_t>& cps, size_t b, size_t e) {
  Line line;
  std::vector<char32_t> cur;
  FontRole role = FontRole::Persian;
  bool open = false;
  // Closes the collected run under the role it was opened with, so it has to run before role
  // changes.
  auto flush = [&] {
    if (cur.empty()) return;
    Run r{role, utf8::Encode(cur, 0, cur.size())};
    r.width = RunWidth(fs, st, r);
    line.width += r.width;
    line.runs.push_back(std::move(r));
    cur.clear();
  };
  for (size_t i = b; i < e; ++i) {
    char32_t c = cps[i];
    bool nextIsVs16 = i + 1 < e && cps[i + 1] == 0xFE0F;
    // The order of the tests decides. A selector after a character asks for its emoji form, even
    // outside the emoji ranges. A neutral one stays in an open text run whose font has it, so the
    // space after a Latin word does not split the run; after an emoji, or first on the line, it
    // tries the Persian font first.
    FontRole want;
    if ((IsEmojiBase(c) || nextIsVs16) && fs.Has(FontRole::Emoji, c))
      want = FontRole::Emoji;
    else if (IsEmojiJoiner(c) && open && role == FontRole::Emoji)
      want = FontRole::Emoji;
    else if (IsNeutral(c) && open && role != FontRole::Emoji && fs.Has(role, c))
      want = role;
    else if (fs.Has(FontRole::Persian, c))
      want = FontRole::Persian;
    else if (fs.Has(FontRole::Latin, c))
      want = FontRole::Latin;
    else if (fs.Has(FontRole::Emoji, c))
      want = FontRole::Emoji;
    else
      want = FontRole::Persian;  // drawn as the font's missing-glyph box
    if (!open || want != role) {
      flush();
      role = want;
      open = true;
    }
    cur.push_back(c);
  }
  flush();
  return line;
}

// Builds the whole line to measure it, because the width depends on where the font runs break.
int MeasureRange(const Fontset& fs, const TextStyle& st, const std::vector<char32_t>& cps, size_t b, size_t e) {
  return MakeLine(fs, st, cps, b, e).width;
}

// Breaks one paragraph [b, e) into lines no wider than the wrap width where spaces allow.
void WrapParagraph(const Fontset& fs, const TextStyle& st, const std::vector<char32_t>& cps, size_t b, size_t e,
                   std::vector<Line>& out) {
  // An empty paragraph still adds a line without runs, so a blank line keeps its height.
  if (st.wrapWidth <= 0 || b == e) {
    out.push_back(MakeLine(fs, st, cps, b, e));
    return;
  }
  // Words as [begin, end) ranges in visual order.
  std::vector<std::pair<size_t, size_t>> words;
  for (size_t i = b; i < e;) {
    while (i < e && cps[i] == ' ') ++i;
    size_t s = i;
    while (i < e && cps[i] != ' ') ++i;
    if (i > s) words.push_back({s, i});
  }
  if (words.empty()) {
    out.push_back(MakeLine(fs, st, cps, b, e));
    return;
  }
  bool rtl = std::any_of(cps.begin() + long(b), cps.begin() + long(e), IsRtl);
  // Right-to-left text is read from its right end: fill lines from the last word backwards.
  if (rtl) std::reverse(words.begin(), words.end());
  size_t i = 0;
  while (i < words.size()) {
    size_t j = i + 1;  // words [i, j) on this line; always at least one
    while (j < words.size()) {
      // After the reversal words[i] is the rightmost word and words[j] lies to its left, so the
      // range runs from j's start to i's end. With words at [0,3), [4,7) and [8,11), the first
      // line tries [4,11), then [0,11); if that is too wide, [0,3) becomes the second line.
      size_t lo = rtl ? words[j].first : words[i].first, hi = rtl ? words[i].second : words[j].second;
      if (float(MeasureRange(fs, st, cps, lo, hi)) > st.wrapWidth) break;
      ++j;
    }
    // The range starts and ends on a word, so spaces at a break are dropped and those between
    // words are kept. A single word that is too wide overflows.
    size_t lo = rtl ? words[j - 1].first : words[i].first, hi = rtl ? words[i].second : words[j - 1].second;
    out.push_back(MakeLine(fs, st, cps, lo, hi));
    i = j;
  }
}

struct Block {
  std::vector<Line> lines;
  int width = 0;
  int lineHeight = 0;
  int ascent = 0;
  int descent = 0;
};

Block Layout(const std::string& text, const TextStyle& st, const Fontset& fs) {
  Block bl;
  auto cps = utf8::Decode(text);
  size_t start = 0;
  // Runs one past the end to close the last paragraph: "a" followed by a newline gives two lines,
  // the second empty.
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      size_t end = i;
      if (end > start && cps[end - 1] == '\r') --end;
      WrapParagraph(fs, st, cps, start, end, bl.lines);
      start = i + 1;
    }
  }
  bool persian = false, latin = false;
  for (auto& l : bl.lines) {
    bl.width = std::max(bl.width, l.width);
    for (auto& r : l.runs) {
      persian |= r.role == FontRole::Persian;
      latin |= r.role == FontRole::Latin;
    }
  }
  // Line metrics come from the text fonts actually used, so Latin-only lines are not as tall as Persian ones.
  if (!persian && !latin) (fs.latin ? latin : persian) = true;
  // At least one flag is set by now, so a text of emoji alone still takes its line height from a
  // text font.
  for (auto [used, f] : {std::pair{persian, fs.persian}, std::pair{latin, fs.latin}})
    if (used && f) {
      bl.ascent = std::max(bl.ascent, TTF_FontAscent(f));
      // SDL_ttf gives the descent as a negative number below the baseline; the block keeps it
      // positive.
      bl.descent = std::max(bl.descent, -TTF_FontDescent(f));
    }
  bl.lineHeight = std::max(1, int(std::lround(float(bl.ascent + bl.descent) * st.lineSpacing)));
  return bl;
}

// Glyph runs overlap a little at their edges: keep the stronger coverage instead of blending white on clear.
void MaxAlphaBlit(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
  // Only a converted copy is freed at the end; src stays the caller's.
  SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src : surf::ToArgb(src);
  if (!s) return;
  for (int y = 0; y < s->h; ++y) {
    int ty = dy + y;
    // Tight line spacing can push glyphs past the block's top or bottom; those rows are skipped,
    // as writing them would run outside dst.
    if (ty < 0 || ty >= dst->h) continue;
    auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
    for (int x = 0; x < s->w; ++x) {
      int tx = dx + x;
      if (tx < 0 || tx >= dst->w) continue;
      Uint32 a = std::max(srow[x] >> 24, drow[tx] >> 24);
      drow[tx] = (a << 24) | 0xFFFFFFu;
    }
  }
  if (s != src) SDL_FreeSurface(s);
}

SDL_Texture* Upload(SDL_Surface* s) {
  if (!s || !gfx::Sdl()) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(gfx::Sdl(), s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

void TextImage::Free() {
  // Textures of an earlier generation went with their renderer, so destroying them here would
  // touch freed memory; their pointers are only forgotten.
  if (generation == gfx::Generation() && gfx::Sdl()) {
    if (glyphs) SDL_DestroyTexture(glyphs);
    if (emoji) SDL_DestroyTexture(emoji);
  }
  glyphs = emoji = nullptr;
  width = height = 0;
}

Vec2 MeasureText(const std::string& text, const TextStyle& st) {
  if (text.empty()) return {0, 0};
  Fontset fs = FontsFor(st);
  Block bl = Layout(text, st, fs);
  return {float(bl.width), float(bl.lineHeight * int(bl.lines.size()))};
}

int TextRasterCount() { return g_rasterCount; }

std::vector<std::string> LayoutLines(const std::string& text, const TextStyle& st) {
  std::vector<std::string> out;
  Fontset fs = FontsFor(st);
  for (const Line& l : Layout(text, st, fs).lines) {
    std::string s;
    for (const Run& r : l.runs) s += r.utf8;
    out.push_back(std::move(s));
  }
  return out;
}

namespace {

// Draws the block into two surfaces of the block's size (either may stay null when it has nothing).
bool RenderBlock(const std::string& text, const TextStyle& st, SDL_Surface*& glyphs, SDL_Surface*& emoji, int& W,
                 int& H) {
  glyphs = emoji = nullptr;
  Fontset fs = FontsFor(st);
  // Emoji alone are not enough to go on: the baseline and line height need a text font.
  if (!fs.persian && !fs.latin) return false;
  Block bl = Layout(text, st, fs);
  W = std::max(bl.width, 1), H = std::max(bl.lineHeight * int(bl.lines.size()), 1);
  float k = EmojiScale(fs, st);
  int glyphBox = bl.ascent + bl.descent;
  for (size_t li = 0; li < bl.lines.size(); ++li) {
    const Line& line = bl.lines[li];
    int x = st.align == 0 ? 0 : st.align == 2 ? W - line.width : (W - line.width) / 2;
    // Centres the glyph box in the line's height. With ascent 30, descent 10 and spacing 1.5 the
    // line is 60 high, so the second baseline is at 60 + 10 + 30 = 100.
    int baseline = int(li) * bl.lineHeight + (bl.lineHeight - glyphBox) / 2 + bl.ascent;
    for (const Run& r : line.runs) {
      TTF_Font* f = fs.Of(r.role);
      SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, r.utf8.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
      if (s && r.role == FontRole::Emoji) {
        SDL_Surface* scaled = surf::Resample(s, std::max(1, int(std::lround(float(s->w) * k))),
                                             std::max(1, int(std::lround(float(s->h) * k))));
        if (scaled) {
          if (!emoji) emoji = surf::New(W, H);
          // Copies colour and alpha as they are; blending onto the clear black surface would
          // darken the soft edges.
          SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE);
          // The font's ascent is in unscaled pixels, so it is scaled too, to set the emoji on the
          // text's baseline.
          SDL_Rect at{x, baseline - int(std::lround(float(TTF_FontAscent(f)) * k)), scaled->w, scaled->h};
          if (emoji) SDL_BlitSurface(scaled, nullptr, emoji, &at);
          SDL_FreeSurface(scaled);
        }
      } else if (s) {
        if (!glyphs) glyphs = surf::New(W, H);
        if (glyphs) MaxAlphaBlit(s, glyphs, x, baseline - TTF_FontAscent(f));
      }
      if (s) SDL_FreeSurface(s);
      // Steps by the measured width, not the surface's, so runs land where the layout put them. A
      // run that failed to render keeps its room.
      x += r.width;
    }
  }
  return true;
}

}  // namespace

bool RasterizeText(const std::string& text, const TextStyle& st, TextImage& out) {
  out.Free();
  if (text.empty() || !gfx::Sdl()) return false;
  ++g_rasterCount;
  out.serial = unsigned(g_rasterCount);
  SDL_Surface *glyphs = nullptr, *emoji = nullptr;
  int W = 0, H = 0;
  if (!RenderBlock(text, st, glyphs, emoji, W, H)) return false;
  out.glyphs = Upload(glyphs);
  out.emoji = Upload(emoji);
  if (glyphs) SDL_FreeSurface(glyphs);
  if (emoji) SDL_FreeSurface(emoji);
  out.width = W;
  out.height = H;
  // Records which renderer owns the textures; Free checks it before destroying them.
  out.generation = gfx::Generation();
  return out.glyphs || out.emoji;
}

SDL_Surface* RasterizeTextGlyphs(const std::string& text, const TextStyle& st) {
  if (text.empty()) return nullptr;
  SDL_Surface *glyphs = nullptr, *emoji = nullptr;
  int W = 0, H = 0;
  if (!RenderBlock(text, st, glyphs, emoji, W, H)) return nullptr;
  // A string of emoji alone leaves glyphs null, so the caller must expect nullptr for it too.
  if (emoji) SDL_FreeSurface(emoji);
  return glyphs;
}

}  // namespace eng
