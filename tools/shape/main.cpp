// saffron-shape: shapes logical-order Persian lines from standard input for display.
// Each input line becomes one output line in presentation forms and visual order; with
// --lines, a line's "$" marks become line breaks, stacked top to bottom.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "narrative/PersianChar.h"

namespace {

constexpr const char* kUsage =
    "usage: saffron-shape [--lines] [--help]\n"
    "Reads UTF-8 lines of logical-order text on standard input and prints each one shaped\n"
    "for left-to-right drawing (presentation forms, right-to-left order).\n"
    "  --lines   treat \"$\" in a line as a line break: print the shaped lines top to bottom,\n"
    "            each followed by a line feed\n"
    "  --help    show this text\n";

}  // namespace

int main(int argc, char** argv) {
  bool lines = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lines") == 0) {
      lines = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "saffron-shape: unknown option '%s'\n%s", argv[i], kUsage);
      return 2;
    }
  }

  std::ios::sync_with_stdio(false);
  std::string line, shaped;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    saffron::PersianChar::ScreenPersianText(line, shaped);
    if (lines) {
      std::cout << saffron::PersianChar::GetLines(shaped);
    } else {
      std::cout << shaped << '\n';
    }
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
