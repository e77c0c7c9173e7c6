#pragma once
// UTF-8 helpers shared by the text code: decoding that never fails (each invalid sequence
// becomes one U+FFFD, as browsers do it), encoding, and a whitespace test for trimming.
#include <cstddef>
#include <string>
#include <string_view>

namespace saffron::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Appends the code points of `text` to `out`, stopping after `maxChars` of them.
// Returns the number of bytes of `text` consumed.
std::size_t Decode(std::string_view text, std::u32string& out,
                   std::size_t maxChars = std::u32string::npos);

// Appends `cp` encoded as UTF-8 (a surrogate or a value past U+10FFFF as U+FFFD).
inline void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    const char b[2] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(b, 2);
  } else if (cp < 0x10000) {
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
    const char b[3] = {static_cast<char>(0xE0 | (cp >> 12)),
                       static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(b, 3);
  } else if (cp <= 0x10FFFF) {
    const char b[4] = {static_cast<char>(0xF0 | (cp >> 18)),
                       static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                       static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(b, 4);
  } else {
    Append(out, kReplacement);
  }
}

std::string Encode(std::u32string_view cps);

// True when `text` is well-formed UTF-8.
bool IsValid(std::string_view text);
// `text` with every invalid sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

// White space as string trimming understands it (ASCII and the Unicode space characters).
bool IsSpace(char32_t cp);

}  // namespace saffron::utf8
