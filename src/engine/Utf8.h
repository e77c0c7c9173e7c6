#pragma once
// The one UTF-8 codec: decoding that never fails (each invalid sequence becomes one U+FFFD, as
// browsers do it), encoding, and a whitespace test for trimming. The text drawing splits code
// points into font runs with it; the game's shaping, formatting and pages use it too.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Appends the code points of `text` to `out`, stopping after `maxChars` of them.
// Returns the number of bytes of `text` consumed.
std::size_t Decode(std::string_view text, std::u32string& out, std::size_t maxChars = std::u32string::npos);

// The same for the text drawing, which keeps code points in a vector: all of `text`, and the
// code points [begin, end) back as UTF-8.
std::vector<char32_t> Decode(std::string_view text);
std::string Encode(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end);

// Writes `cp` as UTF-8 at `w` (room for 4 bytes needed) and returns the end; a surrogate or
// a value past U+10FFFF is written as U+FFFD.
inline char* Put(char* w, char32_t cp) {
  if (cp < 0x80) {
    *w++ = static_cast<char>(cp);
    return w;
  }
  if (cp < 0x800) {
    *w++ = static_cast<char>(0xC0 | (cp >> 6));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    return w;
  }
  if (cp < 0x10000 || cp > 0x10FFFF) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    *w++ = static_cast<char>(0xE0 | (cp >> 12));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    return w;
  }
  *w++ = static_cast<char>(0xF0 | (cp >> 18));
  *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  return w;
}

// Appends `cp` encoded as UTF-8.
inline void Append(std::string& out, char32_t cp) {
  char b[4];
  out.append(b, static_cast<std::size_t>(Put(b, cp) - b));
}

std::string Encode(std::u32string_view cps);

// True when `text` is well-formed UTF-8.
bool IsValid(std::string_view text);
// `text` with every invalid sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

// White space as string trimming understands it (ASCII and the Unicode space characters).
bool IsSpace(char32_t cp);

}  // namespace eng::utf8
