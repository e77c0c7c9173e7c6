/*
 * Converts between UTF-8 and code points. SequenceAt holds the rules for multi-byte sequences, and
 * both Decode and IsValid rely on it, so they agree on what is malformed. The encoders go through
 * Put, and Sanitize decodes and encodes again only when the text fails IsValid.
 */
#include "engine/Utf8.h"

#include <algorithm>

namespace eng::utf8 {
namespace {

// Length of the well-formed sequence at text[i], or 0 with `bad` set to the number of bytes
// that make up the maximal invalid prefix (always at least 1).
inline std::size_t SequenceAt(std::string_view text, std::size_t i, char32_t& cp, std::size_t& bad) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  std::size_t need;
  // The narrowed range applies to the second byte alone; the loop sets it back to 80..BF for the
  // bytes after it.
  unsigned char lo = 0x80, hi = 0xBF;
  // C0 and C1 could begin only overlong forms of ASCII, so they drop to the last branch, together
  // with stray continuation bytes and F5 and above.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= text.size()) {
      bad = k;
      return 0;
    }
    const unsigned char b = byte(i + k);
    if (b < lo || b > hi) {
      // The offending byte is not consumed, since it may begin a character of its own: E2 82 41
      // fails at k = 2, so two bytes become one U+FFFD and 41 is then read as the letter A.
      bad = k;
      return 0;
    }
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
  }
  return need + 1;
}

}  // namespace

std::size_t Decode(std::string_view text, std::u32string& out, std::size_t maxChars) {
  // Never more code points than bytes: size once, write in place, trim at the end.
  const std::size_t first = out.size();
  out.resize(first + std::min(text.size(), maxChars));
  char32_t* w = out.data() + first;
  char32_t* const end = out.data() + out.size();
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && w != end) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      *w++ = b0;
      ++i;
      continue;
    }
    // An invalid sequence takes one output slot like a character, so it counts towards maxChars
    // too.
    char32_t cp = 0;
    std::size_t bad = 0;
    const std::size_t len = SequenceAt(text, i, cp, bad);
    if (len == 0) {
      *w++ = kReplacement;
      i += bad;
    } else {
      *w++ = cp;
      i += len;
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return i;
}

std::string Encode(std::u32string_view cps) {
  // Four bytes per code point is the most Put writes, so the buffer cannot run out before it is
  // trimmed.
  std::string out(cps.size() * 4, '\0');
  char* w = out.data();
  for (char32_t cp : cps) w = Put(w, cp);
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

std::vector<char32_t> Decode(std::string_view text) {
  std::u32string cps;
  Decode(text, cps);
  return std::vector<char32_t>(cps.begin(), cps.end());
}

std::string Encode(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
  end = std::min(end, cps.size());
  // Also keeps end - begin from wrapping round when begin lies past the end.
  if (begin >= end) return {};
  return Encode(std::u32string_view(cps.data() + begin, end - begin));
}

bool IsValid(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t bad = 0;
    const std::size_t len = SequenceAt(text, i, cp, bad);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Sanitize(std::string_view text) {
  if (IsValid(text)) return std::string(text);
  std::u32string cps;
  Decode(text, cps);
  return Encode(cps);
}

bool IsSpace(char32_t cp) {
  switch (cp) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    // The range ends at U+200A, so the zero width space U+200B does not count as white space.
    default: return cp >= 0x2000 && cp <= 0x200A;
  }
}

}  // namespace eng::utf8
