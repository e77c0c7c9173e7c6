/*
 * Turns raw server strings into text fit for drawing, and checks links and numbers from the same
 * source. Shaped is the full path for display: Clean filters and cuts the text, Wrap breaks long
 * lines while they are still in reading order, and each resulting line is shaped alone. ParseInt
 * goes through Trim first. The functions share no state and work on code points rather than bytes
 * wherever text is cut.
 */
#include "menu/ServerText.h"

#include <charconv>
#include <vector>

#include "engine/Utf8.h"
#include "narrative/PersianChar.h"
#include "platform/Device.h"

namespace servertext {
namespace {

// The zero-width joiner and non-joiner (U+200D, U+200C) are left out on purpose of these ranges,
// since Persian spelling needs them.
bool IsDirectionControl(char32_t c) {
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool StartsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

}  // namespace

std::string Clean(std::string_view text, std::size_t maxChars, bool keepLines) {
  std::u32string cps;
  eng::utf8::Decode(text, cps);
  std::u32string out;
  for (char32_t c : cps) {
    // Counts characters kept, not read, so dropped ones do not use up the limit.
    if (out.size() >= maxChars) break;
    if (c == '\n') {
      out.push_back(keepLines ? c : U' ');
      continue;
    }
    if (c == '\t') {
      out.push_back(' ');
      continue;
    }
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || IsDirectionControl(c) || c == 0xFEFF) continue;
    out.push_back(c);
  }
  return eng::utf8::Encode(out);
}

namespace {

// Greedy word wrap of one logical-order line into lines of at most `width` code points.
std::vector<std::u32string> Wrap(const std::u32string& line, std::size_t width) {
  std::vector<std::u32string> out;
  if (width == 0 || line.size() <= width) {
    out.push_back(line);
    return out;
  }
  std::u32string cur;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    std::u32string word = line.substr(i, j - i);
    i = j;
    if (word.empty()) break;
    while (word.size() > width) {  // a word longer than the line: cut it
      if (!cur.empty()) out.push_back(std::move(cur)), cur.clear();
      out.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!cur.empty() && cur.size() + 1 + word.size() > width) out.push_back(std::move(cur)), cur.clear();
    if (!cur.empty()) cur.push_back(' ');
    cur += word;
  }
  if (!cur.empty() || out.empty()) out.push_back(std::move(cur));
  return out;
}

}  // namespace

std::string Shaped(std::string_view text, std::size_t maxChars, bool keepLines, std::size_t lineChars) {
  std::u32string clean;
  eng::utf8::Decode(Clean(text, maxChars, keepLines), clean);
  std::string out;
  size_t start = 0;
  bool first = true;
  // The test is <= so that empty text still passes once and a final line feed yields an empty last
  // line.
  while (start <= clean.size()) {
    size_t end = clean.find(U'\n', start);
    if (end == std::u32string::npos) end = clean.size();
    for (const std::u32string& line : Wrap(clean.substr(start, end - start), lineChars)) {
      if (!first) out += '\n';
      first = false;
      out += saffron::PersianText(eng::utf8::Encode(line));
    }
    start = end + 1;
  }
  return out;
}

bool IsSafeLink(const std::string& url) {
  if (!(StartsWith(url, "https://") || StartsWith(url, "bazaar://") || StartsWith(url, "myket://") ||
        StartsWith(url, "market://")))
    return false;
  if (url.size() > 2048) return false;
  return platform::IsOpenableURL(url);
}

std::string Trim(std::string_view line) {
  std::u32string cps;
  eng::utf8::Decode(line, cps);
  size_t b = 0, e = cps.size();
  while (b < e && (eng::utf8::IsSpace(cps[b]) || cps[b] == '\r' || cps[b] == 0xFEFF)) ++b;
  while (e > b && (eng::utf8::IsSpace(cps[e - 1]) || cps[e - 1] == '\r')) --e;
  return eng::utf8::Encode(std::u32string_view(cps).substr(b, e - b));
}

bool ParseInt(std::string_view line, int& out) {
  std::string t = Trim(line);
  // The longest int32, -2147483648, has 11 characters.
  if (t.empty() || t.size() > 12) return false;
  const char* b = t.data();
  // std::from_chars does not accept a leading plus.
  if (*b == '+') ++b;
  int v = 0;
  auto [p, ec] = std::from_chars(b, t.data() + t.size(), v);
  // Catches both overflow and leftovers such as the "a" in "12a"; out keeps its old value on
  // failure.
  if (ec != std::errc() || p != t.data() + t.size()) return false;
  out = v;
  return true;
}

}  // namespace servertext
