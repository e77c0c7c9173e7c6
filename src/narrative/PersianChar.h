#pragma once
// PersianChar: turns logical-order Persian (as authored, or as typed by a player) into the
// string our left-to-right text renderer must draw: every letter in the presentation form its
// neighbours call for, lam + alef as one ligature, and the whole text reversed so it reads
// right to left, except runs of numbers and of left-to-right words (Latin, Cyrillic, Greek,
// Chinese...), which keep their own order.
//
// Pure logic (the engine only for its log): the converter holds only a fixed table, so every
// operation is static and an instance is free to own (`convertor.ScreenPersianText(text)` works as well).
// Strings are UTF-8 in and out. Invalid UTF-8 is shaped with U+FFFD in place of the bad bytes;
// text longer than kMaxTextChars code points is cut there, with one log line. Nothing here throws.
//
// Multi-line texts separate their lines with "$"; after shaping, GetLines stacks them top to
// bottom again, one line feed after each. Whatever stands before a "$" ends the first line and
// whatever follows starts the second: a line mark is never part of a number or a word.
#include <cstdint>
#include <string>
#include <string_view>

namespace saffron {

class PersianChar {
 public:
  // --- Character classes (low four bits of a case value) and joining flags ---
  static constexpr std::uint16_t NOTARABIC_CHAR = 0x0000;
  static constexpr std::uint16_t RIGHT_LEFT_CHAR = 0x0001;
  static constexpr std::uint16_t RIGHT_LEFT_CHAR_LAM = 0x0003;
  static constexpr std::uint16_t RIGHT_NOLEFT_CHAR = 0x0004;
  static constexpr std::uint16_t RIGHT_NOLEFT_CHAR_ALEF = 0x0006;
  static constexpr std::uint16_t NORIGHT_NOLEFT_CHAR = 0x0007;
  static constexpr std::uint16_t TATWEEL_CHAR = 0x0008;
  static constexpr std::uint16_t TASHKEEL = 0x000A;
  static constexpr std::uint16_t TANWEEN = 0x000C;
  static constexpr std::uint16_t NOTUSED_CHAR = 0x000F;
  static constexpr std::uint16_t RIGHT_NOLEFT_CHAR_MASK = 0x0800;  // joins to the letter before
  static constexpr std::uint16_t LEFT_CHAR_MASK = 0x0080;          // joins to the letter after
  static constexpr std::uint16_t RIGHT_LEFT_CHAR_MASK = 0x0880;

  // --- The table: one row per code point U+0621..U+06D3 ---
  // Columns: code point, case value, isolated, final, initial, medial. In the four alef rows
  // the initial and medial columns hold the isolated and final lam-alef ligatures instead.
  static constexpr char32_t kFirstChar = 0x0621;
  static constexpr char32_t kLastChar = 0x06D3;
  static constexpr int kRows = 179;
  static constexpr int kColumns = 6;
  static const std::uint16_t allchar[kRows][kColumns];

  // Longest text shaped, in code points; the rest of a longer text is dropped.
  static constexpr std::size_t kMaxTextChars = 16384;

  // --- Lookups ---
  // Case value of ch: 0 outside U+0621..U+06D3, else column 1 of its row.
  static std::uint16_t getCase(char32_t ch);
  // Form `which_shape` (0 isolated, 1 final, 2 initial, 3 medial) of ch; ch itself when ch is
  // outside the table or which_shape outside 0..3.
  static char32_t getShape(char32_t ch, int which_shape);
  // Number-like: ASCII, Persian and Arabic-Indic digits, the signs # $ % * + - . / and the Arabic
  // percent sign. Reordering narrows it: "$" is a line mark, and "." and "/" join a number only
  // when a digit follows them.
  static bool isNumber(char32_t ch);

  // --- Shaping ---
  // Each letter replaced by its contextual form; logical order and direction unchanged.
  static std::string reshape(std::string_view Str);
  // reshape, then reorder for left-to-right drawing. "" for an empty or null text.
  static std::string ScreenPersianText(std::string_view str);
  static std::string ScreenPersianText(const char* str);
  // As above, writing into `out` (its capacity is reused: for text re-shaped every frame).
  static void ScreenPersianText(std::string_view str, std::string& out);

  // --- Lines ---
  // Splits a shaped text at every "$" (empty pieces kept) and returns the pieces last to first,
  // each followed by "\n". Invalid UTF-8 becomes U+FFFD here too.
  static std::string GetLines(std::string_view text);
};

// ScreenPersianText for callers that hold no converter.
std::string PersianText(std::string_view text);

}  // namespace saffron
