// One writing rule for every Persian text we author: the verb prefixes می / نمی stand apart from
// the verb with a zero-width non-joiner (می‌خوای, نمی‌آم), and so does این / اون before جوری /
// طوری (این‌جوری). Texts are authored in logical order (scene files, recipes) or stored already shaped
// (presentation forms in visual order, for the fixed menu lines); both are read back to logical
// words before the rule is checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Utf8.h"
#include "narrative/PersianChar.h"

namespace {

using saffron::PersianChar;
constexpr char32_t kZwnj = 0x200C;

bool IsPresentationForm(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); }
bool IsPersianLetter(char32_t c) { return (c >= 0x0621 && c <= 0x06D3) || IsPresentationForm(c); }

// Presentation form -> the letters it stands for, in visual order (lam-alef: alef, then lam).
const std::map<char32_t, std::u32string>& Unshape() {
  static const std::map<char32_t, std::u32string> table = [] {
    std::map<char32_t, std::u32string> t;
    for (const auto& row : PersianChar::allchar) {
      char32_t base = row[0];
      bool alef = (row[1] & 0x000F) == PersianChar::RIGHT_NOLEFT_CHAR_ALEF;
      for (int col = 2; col < 6; ++col) {
        if (!row[col]) continue;
        t[row[col]] = alef && col >= 4 ? std::u32string{base, 0x0644} : std::u32string{base};
      }
    }
    return t;
  }();
  return table;
}

char32_t Normal(char32_t c) {
  if (c == 0x0649 || c == 0x064A) return 0x06CC;  // Arabic yeh forms as Persian yeh
  if (c == 0x0643) return 0x06A9;                 // Arabic kaf as keheh
  return c;
}

// The Persian words of one run of text, in logical order.
std::vector<std::u32string> Words(const std::u32string& text) {
  std::vector<std::u32string> words;
  std::u32string cur;
  bool shaped = false;
  auto flush = [&] {
    if (cur.empty()) return;
    if (shaped) {
      std::u32string visual;
      for (char32_t c : cur) {
        auto it = Unshape().find(c);
        visual += it == Unshape().end() ? std::u32string{c} : it->second;
      }
      cur.assign(visual.rbegin(), visual.rend());
    }
    for (char32_t& c : cur) c = Normal(c);
    words.push_back(cur);
    cur.clear();
    shaped = false;
  };
  for (char32_t c : text) {
    if (IsPersianLetter(c) || (c == kZwnj && !cur.empty())) {
      shaped = shaped || IsPresentationForm(c);
      cur += c;
    } else {
      flush();
    }
  }
  flush();
  return words;
}

std::u32string U32(const std::string& s) {
  std::u32string out;
  eng::utf8::Decode(s, out);
  return out;
}

// Nouns that begin with the letters of the prefix.
const std::set<std::u32string>& NotAPrefix() {
  static const std::set<std::u32string> words = [] {
    std::set<std::u32string> w;
    for (const char* s :
         {"میز",   "میزان", "میوه", "میدان", "میدون", "میان", "میانه", "میهمان", "میل",    "میلیون", "میراث",
          "میرزا", "میخ",   "میش",  "میهن",  "میمون", "میگو", "مینا",  "میله",   "میکروب", "میخک"})
      w.insert(U32(s));
    return w;
  }();
  return words;
}

// Why the word breaks the rule, or "" when it keeps it.
std::string Broken(const std::u32string& word) {
  std::u32string w = word;
  if (auto z = w.find(kZwnj); z != std::u32string::npos) {
    // Only the piece before the first non-joiner can be a run-together prefix ("میوه‌فروشی").
    w = w.substr(0, z);
  }
  static const std::u32string mi = U32("می"), nami = U32("نمی");
  for (const auto& prefix : {nami, mi}) {
    if (w.size() > prefix.size() && w.compare(0, prefix.size(), prefix) == 0 && !NotAPrefix().count(w))
      return "the prefix " + eng::utf8::Encode(prefix) + " needs a non-joiner after it";
  }
  for (const char* head : {"این", "اون", "آن", "همین", "همون"})
    for (const char* tail : {"جوری", "طوری"})
      if (w == U32(std::string(head) + tail)) return std::string(head) + " needs a non-joiner before " + tail;
  return "";
}

TEST(ZwnjRule, ReadsLogicalAndShapedTextAlike) {
  struct Case {
    const char* text;
    bool broken;
  };
  const Case cases[] = {
      {"میخوای بری؟", true},
      {"می‌خوای بری؟", false},
      {"دیگه نمیام", true},
      {"دیگه نمی‌آم", false},
      {"اینجوری نمیشه", true},
      {"این‌جوری نمی‌شه", false},
      {"میز و میوه", false},
      {"میوه‌فروشی", false},
      {"چی میل دارید؟", false},
      {"می", false},
      {"لاله‌ها میرسن", true},
  };
  for (const Case& c : cases) {
    for (bool shaped : {false, true}) {
      std::string text = shaped ? PersianChar::ScreenPersianText(c.text) : c.text;
      bool broken = false;
      for (const auto& w : Words(U32(text))) broken = broken || !Broken(w).empty();
      EXPECT_EQ(broken, c.broken) << c.text << (shaped ? " (shaped)" : "");
    }
  }
  // Shaping and reading back gives the same words (a line's words come back last to first),
  // lam-alef included.
  for (const char* text : {"سلام، لاله‌ها می‌آیند", "کلاه"}) {
    auto shaped = Words(U32(PersianChar::ScreenPersianText(text)));
    EXPECT_EQ(std::vector(shaped.rbegin(), shaped.rend()), Words(U32(text))) << text;
  }
}

// Every authored text file: the scene files, data bases, string tables and voice recipes, and the
// game's sources (the fixed menu lines live there, shaped).
TEST(ZwnjRule, HoldsForEveryAuthoredText) {
  namespace fs = std::filesystem;
  const fs::path assets = SAFFRON_SOURCE_ASSETS;
  const std::set<std::string> kinds = {".json", ".recipe", ".txt", ".md", ".h", ".cpp"};
  std::vector<std::string> faults;
  int files = 0;
  for (const fs::path& root : {assets, assets.parent_path() / "src"}) {
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || !kinds.count(e.path().extension().string())) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      ++files;
      int lineNo = 0;
      std::istringstream lines(ss.str());
      for (std::string line; std::getline(lines, line);) {
        ++lineNo;
        for (const auto& w : Words(U32(line)))
          if (std::string why = Broken(w); !why.empty())
            faults.push_back(fs::relative(e.path(), assets.parent_path()).string() + ":" + std::to_string(lineNo) +
                             ": " + eng::utf8::Encode(w) + ": " + why);
      }
    }
  }
  EXPECT_GT(files, 10);
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
