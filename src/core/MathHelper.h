#pragma once
// MathHelper: small text formatting shared by the economy screens: coin amounts with
// thousands separators, the free-coin countdown, and a line splitter for right-to-left text
// that is stored in visual order. Pure functions; strings are UTF-8 and lengths count
// characters (code points), not bytes.
#include <string>

namespace saffron {

class MathHelper {
 public:
  MathHelper() = delete;

  // 1234567 -> "1,234,567"; negative numbers keep a leading "-" (INT_MIN included).
  static std::string GetStringWithComma(int n);

  // Countdown text: minutes, "':", two-digit seconds and a closing '"' ("2':05\""), with
  // "H:" in front above one hour. A negative time shows as zero.
  static std::string GetTimeString(int totalSeconds);

  // Splits each "\n"-separated piece of a visually stored text so that its start (the end of
  // the stored piece) comes first and holds at most lineLength characters. A piece with no
  // blank to cut at is dropped. Returns the lines joined by "\n", trimmed.
  static std::string BreakIntoLines(const std::string& text, int lineLength);
  // As above; lineCount receives the number of lines produced.
  static std::string BreakIntoLines(const std::string& text, int lineLength, int& lineCount);
};

}  // namespace saffron
