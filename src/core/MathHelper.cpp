/*
 * Turns counts, seconds and stored text into display strings, keeping no state between calls. The
 * line splitter decodes the text once, works on views into that buffer and encodes the joined
 * lines at the end; the shorter overload only discards the line count.
 */
#include "core/MathHelper.h"

#include <string_view>
#include <vector>

#include "engine/Utf8.h"

namespace saffron {
namespace {

std::u32string_view Trim(std::u32string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && eng::utf8::IsSpace(s[b])) ++b;
  while (e > b && eng::utf8::IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string MathHelper::GetStringWithComma(int n) {
  // Magnitude as unsigned so that INT_MIN has one too.
  const unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (n < 0) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the number of digits left is a multiple of three: for 1234567 at i
    // = 1 (6 left) and i = 4 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string MathHelper::GetTimeString(int totalSeconds) {
  if (totalSeconds < 0) totalSeconds = 0;
  std::string out;
  if (totalSeconds > 3600) {
    out = std::to_string(totalSeconds / 3600) + ":";
    totalSeconds %= 3600;
  }
  const int seconds = totalSeconds % 60;
  out += std::to_string(totalSeconds / 60);
  out += "':";
  out.push_back(static_cast<char>('0' + seconds / 10));
  out.push_back(static_cast<char>('0' + seconds % 10));
  out.push_back('"');
  return out;
}

std::string MathHelper::BreakIntoLines(const std::string& text, int lineLength) {
  int lineCount = 0;
  return BreakIntoLines(text, lineLength, lineCount);
}

std::string MathHelper::BreakIntoLines(const std::string& text, int lineLength, int& lineCount) {
  lineCount = 0;
  if (text.empty()) return "";
  std::u32string all;
  eng::utf8::Decode(text, all);
  const std::size_t limit = lineLength > 0 ? static_cast<std::size_t>(lineLength) : 0;

  std::u32string result;
  // These are views into all, which must stay unchanged until the result is built.
  std::vector<std::u32string_view> parts;
  std::u32string_view rest(all);
  while (!rest.empty()) {
    const std::size_t nl = rest.find(U'\n');
    std::u32string_view piece = rest.substr(0, nl);
    rest = nl == std::u32string_view::npos ? std::u32string_view() : rest.substr(nl + 1);
    if (piece.empty()) continue;

    parts.clear();
    for (;;) {
      if (piece.size() <= limit) {
        parts.push_back(Trim(piece));
        break;
      }
      // Searching from limit characters before the end makes the tail after the cut fit, so the
      // next pass ends the loop. "abc def ghi" with limit 5 searches from 6, cuts at 7 and leaves
      // "ghi"; the part before the cut is kept whole whatever its length.
      const std::size_t cut = piece.find(U' ', piece.size() - limit);
      if (cut == std::u32string_view::npos) break;  // nowhere to cut: the rest is dropped
      parts.push_back(Trim(piece.substr(0, cut)));
      piece = Trim(piece.substr(cut));
    }
    // Parts were collected from the stored front, so walking backwards puts "ghi" above "abc def".
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      result.append(*it);
      result.push_back(U'\n');
      ++lineCount;
    }
  }
  return eng::utf8::Encode(Trim(result));
}

}  // namespace saffron
