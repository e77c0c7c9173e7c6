/*
 * Pins down how Persian text becomes something a left-to-right renderer can draw: letters take the
 * joined form their neighbours call for, the text is put in visual order, and "$"-separated lines
 * are stacked top to bottom again. The tests go from the letter table through reshape and
 * ScreenPersianText to GetLines, then to malformed, overlong and random input, and last to the
 * command-line tool. GetLines comes after shaping, because it undoes the line order that the
 * reversal turned round. Texts are mostly compared as hexadecimal code points, so a failure does
 * not print look-alike glyphs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "narrative/PersianChar.h"

namespace saffron {
namespace {

using PC = PersianChar;

std::string U(std::u32string_view cps) { return eng::utf8::Encode(cps); }
std::u32string Cps(std::string_view s) {
  std::u32string out;
  eng::utf8::Decode(s, out);
  return out;
}

std::string Hex(std::string_view s) {
  std::string out;
  char buf[16];
  for (char32_t c : Cps(s)) {
    std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

struct Case {
  const char* what;
  std::u32string in;
  std::u32string out;
};

// Takes a plain function pointer, so an overloaded function such as ScreenPersianText needs a cast
// at the call to pick the string_view version.
void ExpectCases(const std::vector<Case>& cases, std::string (*f)(std::string_view)) {
  for (const Case& c : cases) {
    const std::string got = f(U(c.in));
    EXPECT_EQ(Hex(got), Hex(U(c.out))) << c.what;
  }
}

// Row n must describe the character kFirstChar + n, the order that lets a row be found by
// subtraction; an inserted or missing row fails at the first row out of place.
TEST(PersianTable, CoversEveryRowAsGiven) {
  int handled = 0;
  for (int row = 0; row < PC::kRows; ++row) {
    const char32_t cp = PC::kFirstChar + static_cast<char32_t>(row);
    ASSERT_EQ(PC::allchar[row][0], cp);
    EXPECT_EQ(PC::getCase(cp), PC::allchar[row][1]);
    // An unused row must have no shapes: OR-ing its four shape columns gives 0 when each of them
    // is 0.
    if (PC::allchar[row][1] != PC::NOTUSED_CHAR)
      ++handled;
    else
      EXPECT_EQ(PC::allchar[row][2] | PC::allchar[row][3] | PC::allchar[row][4] | PC::allchar[row][5], 0);
  }
  EXPECT_EQ(handled, 96);
  EXPECT_EQ(PC::kLastChar, PC::kFirstChar + PC::kRows - 1);
  EXPECT_EQ(PC::getCase(U'ب'), 0x0881);
  EXPECT_EQ(PC::getCase(U'ا'), 0x0806);
  EXPECT_EQ(PC::getCase(U'ل'), 0x0883);
  EXPECT_EQ(PC::getCase(U'a'), 0);
  EXPECT_EQ(PC::getCase(0x06F1), 0);  // Persian digits lie past the table
  EXPECT_EQ(PC::getCase(0x0620), 0);
  EXPECT_EQ(PC::getShape(U'ی', 3), 0xFBFF);
  // For alef, shape 2 is the isolated lam-alef ligature. A character outside the table, or a shape
  // number out of range such as 7, gives the character back unchanged.
  EXPECT_EQ(PC::getShape(U'ا', 2), 0xFEFB);
  EXPECT_EQ(PC::getShape(U'x', 1), U'x');
  EXPECT_EQ(PC::getShape(U'ب', 7), U'ب');
}

// Output here is still in reading order. In salam the four letters become three characters: seen
// is initial, lam and alef merge into the final ligature because seen joins them, and meem stands
// isolated because alef does not join forward.
TEST(PersianShaping, JoinsByNeighbours) {
  ExpectCases(
      {
          {"single letter isolated", U"ب", U"\uFE8F"},
          {"two dual-joining: initial + final", U"بب", U"\uFE91\uFE90"},
          {"three: initial, medial, final", U"ببب", U"\uFE91\uFE92\uFE90"},
          {"right-joining letter after a joiner", U"بد", U"\uFE91\uFEAA"},
          {"right-joining letter does not join forward", U"دب", U"\uFEA9\uFE8F"},
          {"lam-alef isolated ligature", U"لا", U"\uFEFB"},
          {"lam-alef after a joiner", U"بلا", U"\uFE91\uFEFC"},
          {"lam with madda alef", U"لآ", U"\uFEF5"},
          {"lam alone is dual-joining", U"لب", U"\uFEDF\uFE90"},
          {"letter after lam-alef starts afresh", U"لاب", U"\uFEFB\uFE8F"},
          {"peh, tcheh", U"پچ", U"\uFB58\uFB7B"},
          {"jeh isolated", U"ژ", U"\uFB8A"},
          {"gaf, keheh", U"گک", U"\uFB94\uFB8F"},
          {"farsi yeh alone and medial", U"ی پیک", U"\uFBFC \uFB58\uFBFF\uFB8F"},
          {"hamza joins nothing", U"بءب", U"\uFE8F\uFE80\uFE8F"},
          {"vowel mark is transparent", U"ب\u064Eب", U"\uFE91\u064E\uFE90"},
          {"shadda with a vowel is transparent too", U"ب\u064E\u0651ب", U"\uFE91\u064E\u0651\uFE90"},
          {"double vowel mark breaks joining", U"ب\u064Bب", U"\uFE8F\u064B\uFE8F"},
          {"blank breaks joining", U"ب ب", U"\uFE8F \uFE8F"},
          {"zero-width non-joiner breaks joining", U"ب\u200Cب", U"\uFE8F\u200C\uFE8F"},
          {"Persian digit breaks joining", U"ب۱ب", U"\uFE8F۱\uFE8F"},
          {"word: salam", U"سلام", U"\uFEB3\uFEFC\uFEE1"},
          // Letters without presentation forms stay letters (never vowel marks) and break joining.
          {"dotless beh stays a letter", U"ٮ", U"\u066E"},
          {"dotless qaf stays a letter", U"ٯ", U"\u066F"},
          {"dotless beh between letters", U"بٮب", U"\uFE8F\u066E\uFE8F"},
      },
      &PC::reshape);
}

// The text is reversed, but runs such as numbers, Latin phrases and emoji sequences keep their
// inner order. A separator belongs to a number when a digit follows it: "12:30" stays whole, while
// "12, 13" becomes "13 ,12". Brackets are mirrored as well as moved, so "(ب)" still opens on the
// left.
TEST(PersianReorder, ReversesLettersAndKeepsNumbersAndLatin) {
  ExpectCases(
      {
          {"empty", U"", U""},
          {"two letters reversed", U"بب", U"\uFE90\uFE91"},
          {"word: salam", U"سلام", U"\uFEE1\uFEFC\uFEB3"},
          {"mark stays after its letter", U"ب\u064Eب", U"\uFE90\uFE91\u064E"},
          {"decimal number unchanged", U"12.5", U"12.5"},
          {"blank ends a number run", U"1 2", U"2 1"},
          {"thousands separator", U"1,000", U"1,000"},
          {"time", U"12:30", U"12:30"},
          {"comma after a number is punctuation", U"12, 13", U"13 ,12"},
          {"Persian digits", U"۱۲۳", U"۱۲۳"},
          {"Arabic-Indic digits", U"٣٤", U"٣٤"},
          {"Persian separators", U"۱٬۲۵۰ و ۳٫۵", U"۳٫۵ \uFEED ۱٬۲۵۰"},
          {"number in a sentence", U"با ۲۵ سکه", U"\uFEEA\uFB91\uFEB3 ۲۵ \uFE8E\uFE91"},
          {"price with separator in a sentence", U"قیمت 1,500 سکه",
           U"\uFEEA\uFB91\uFEB3 1,500 \uFE96\uFEE4\uFBFF\uFED7"},
          {"Latin word keeps its order", U"ab", U"ab"},
          {"Latin and number", U"ab 12.5", U"12.5 ab"},
          {"Latin phrase keeps its order", U"Hello World", U"Hello World"},
          {"Latin in Persian", U"بازی Saffron", U"Saffron \uFBFC\uFEAF\uFE8E\uFE91"},
          {"Latin with digits", U"MP3 و C++", U"C++ \uFEED MP3"},
          {"parentheses mirrored", U"(ب)", U"(\uFE8F)"},
          {"brackets mirrored", U"[ب] {ب} <ب>", U"<\uFE8F> {\uFE8F} [\uFE8F]"},
          {"guillemets mirrored", U"«ب»", U"«\uFE8F»"},
          {"number in parentheses", U"ب (12)", U"(12) \uFE8F"},
          {"emoji beyond the basic plane", U"ب 😀", U"😀 \uFE8F"},
          {"emoji with skin tone", U"ب👍🏽", U"👍🏽\uFE8F"},
          {"emoji with variation selector", U"ب❤️", U"❤️\uFE8F"},
          {"emoji joined with ZWJ", U"ب 👨‍👩‍👧", U"👨‍👩‍👧 \uFE8F"},
          {"flags stay pairs", U"🇮🇷🇫🇷", U"🇫🇷🇮🇷"},
          {"keycap digit", U"ب 1️⃣", U"1️⃣ \uFE8F"},
          {"line mark stays apart from a digit", U"ب$2", U"2$\uFE8F"},
          {"full stop after a number is punctuation", U"سلام، 5.", U".5 \u060C\uFEE1\uFEFC\uFEB3"},
          {"point before a digit belongs to it", U"ب .5", U".5 \uFE8F"},
          {"fraction", U"ب 1/2", U"1/2 \uFE8F"},
          // Every script written left to right keeps its reading order, as Latin does.
          {"Cyrillic phrase", U"Привет мир", U"Привет мир"},
          {"Greek phrase", U"Γειά σου", U"Γειά σου"},
          {"Armenian phrase", U"Բարեւ ձեզ", U"Բարեւ ձեզ"},
          {"Chinese", U"你好世界", U"你好世界"},
          {"Cyrillic in Persian", U"سلام Привет", U"Привет \uFEE1\uFEFC\uFEB3"},
          {"Chinese and a number", U"你好 12", U"12 你好"},
      },
      static_cast<std::string (*)(std::string_view)>(&PC::ScreenPersianText));
}

TEST(PersianReorder, NullEmptyAndReusedBuffer) {
  // The cast picks the const char* overload; a null pointer counts as empty text.
  EXPECT_EQ(PC::ScreenPersianText(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(PC::ScreenPersianText(""), "");
  EXPECT_EQ(PC::reshape(""), "");
  EXPECT_EQ(PersianText(""), "");
  // Old content in the buffer must be replaced, not added to, even when the input is empty.
  std::string out = "stale";
  PC::ScreenPersianText(std::string_view(), out);
  EXPECT_EQ(out, "");
  // Shaping a buffer in place, as a typing box may do with its own text.
  out = U(U"سلام 12");
  // The input view points into the very string that receives the result, so the text has to be
  // read before out is overwritten.
  PC::ScreenPersianText(out, out);
  EXPECT_EQ(Hex(out), Hex(U(U"12 \uFEE1\uFEFC\uFEB3")));
}

// The parts between "$" marks are written last one first, each ending in a newline. "a$$b" gives
// "b", an empty line, then "a"; text without a mark still gives one line.
TEST(PersianLines, RestacksDollarSeparatedLines) {
  EXPECT_EQ(PC::GetLines("abc"), "abc\n");
  EXPECT_EQ(PC::GetLines(""), "\n");
  EXPECT_EQ(PC::GetLines("a$$b"), "b\n\na\n");
  EXPECT_EQ(PC::GetLines("$"), "\n\n");
  // Logical-order lines come back top to bottom after shaping.
  EXPECT_EQ(Hex(PC::GetLines(PersianText(U(U"سلام$دوست")))), Hex(U(U"\uFEE1\uFEFC\uFEB3\n\uFE96\uFEB3\uFEED\uFEA9\n")));
  // Latin lines too: a line mark next to a letter is not swallowed by the word.
  EXPECT_EQ(PC::GetLines(PersianText("Hi$Bye")), "Hi\nBye\n");
}

// Whatever stands before a line mark ends the first line and whatever follows starts the second,
// whatever kind of character it is: each line comes out as if shaped on its own.
TEST(PersianLines, EachLineKeepsItsOwnCharacters) {
  struct Pair {
    const char* what;
    std::u32string first, second;
  };
  const std::vector<Pair> pairs = {
      {"Persian digit before the mark", U"سلام ۲", U"دوست"},
      {"full stop before the mark", U"تمام شد.", U"بعدی"},
      {"digit after the mark", U"ب", U"2 تا"},
      {"number with a point on both sides", U"قیمت 12.5", U"3.5 سکه"},
      {"Latin on both sides", U"Hi", U"Bye"},
      {"Cyrillic after Persian", U"سلام", U"мир"},
      {"percent and digits", U"۵۰٪", U"۲۰٪"},
      {"emoji", U"ب 😀", U"🍚 پلو"},
      {"parenthesis", U"(ب)", U"(2)"},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    const std::string both = U(p.first) + "$" + U(p.second);
    // The expected text comes from PersianText too, so this checks that the mark keeps the two
    // sides apart, not that their shapes are right.
    EXPECT_EQ(Hex(PC::GetLines(PersianText(both))),
              Hex(PersianText(U(p.first)) + "\n" + PersianText(U(p.second)) + "\n"));
  }
}

// A sequence cut short after a valid beginning counts as one error, so E2 82 gives one
// replacement. Bytes that can never start or continue a valid form are replaced one by one: C0 AF
// gives two, ED A0 80 three. A replacement also breaks joining between letters.
TEST(PersianInput, InvalidUtf8BecomesReplacementCharacters) {
  const std::string r = U(U"\uFFFD");
  struct Bad {
    const char* what;
    std::string in;
    std::string out;
  };
  const std::vector<Bad> cases = {
      {"stray byte", "\xFF", r},
      {"lone continuation", "\x80", r},
      {"truncated sequence is one replacement", "\xE2\x82", r},
      {"overlong form", "\xC0\xAF", r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"bad byte inside a word", U(U"ب") + "\xFF" + U(U"ب"), U(U"\uFE8F") + r + U(U"\uFE8F")},
      {"truncated at the end", "12\xD8", r + "12"},
  };
  for (const Bad& c : cases) {
    EXPECT_EQ(Hex(PC::ScreenPersianText(c.in)), Hex(c.out)) << c.what;
    EXPECT_TRUE(eng::utf8::IsValid(PC::reshape(c.in))) << c.what;
  }
  EXPECT_EQ(PC::GetLines("a\xFF$b"), "b\na" + r + "\n");
}

TEST(PersianInput, LongTextIsCutAtTheLimit) {
  std::string text;
  for (std::size_t i = 0; i < PC::kMaxTextChars + 500; ++i) text += U(U"ب");
  std::vector<std::string> lines;
  eng::Log::SetSink([&](eng::LogLevel, const std::string& line) { lines.push_back(line); });
  const std::string shaped = PC::ScreenPersianText(text);
  // The limit counts characters, not bytes: each letter here takes two bytes in UTF-8.
  EXPECT_EQ(Cps(shaped).size(), PC::kMaxTextChars);
  PC::ScreenPersianText(text);  // typed out again the next frame: no second line
  PC::ScreenPersianText(U(U"ب"));
  // The sink refers to the local lines, so it is removed before an ASSERT can leave the test.
  eng::Log::SetSink({});
  ASSERT_EQ(lines.size(), 1u) << "one line says the text was cut";
  EXPECT_NE(lines[0].find("cut"), std::string::npos);
}

TEST(PersianInput, ArbitraryBytesGiveValidText) {
  std::mt19937 rng(7);
  const std::string alphabet = U(U"بپلا ی12,:$()😀\u064E\u200D") + "\xFF\xC3\xE2\x80";
  for (int round = 0; round < 500; ++round) {
    std::string in;
    const int len = static_cast<int>(rng() % 40);
    // Picks single bytes, not characters, so multi-byte letters are torn apart and mixed with the
    // stray bytes. The fixed seed makes a failing round repeatable.
    for (int i = 0; i < len; ++i) in.push_back(alphabet[rng() % alphabet.size()]);
    const std::string out = PC::ScreenPersianText(in);
    ASSERT_TRUE(eng::utf8::IsValid(out)) << Hex(in);
    ASSERT_TRUE(eng::utf8::IsValid(PC::GetLines(out)));
  }
}

// The command-line tool, run on a real pipe.
std::string RunShape(const std::string& args, const std::string& input) {
  // Per process: other test runs on the machine use the same temporary folder.
  const std::string path = testing::TempDir() + "shape_input_" + std::to_string(::getpid()) + ".txt";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // shell opens it.
  std::ofstream(path, std::ios::binary) << input;
  const std::string cmd = std::string("\"") + SAFFRON_SHAPE_EXE + "\" " + args + " < \"" + path + "\"";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "<no pipe>";
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  // pclose returns a wait status, not the bare exit code, so an exit with 1 normally reads as 256.
  // It is added to the output, which makes a failed run show up in the comparison.
  const int status = pclose(pipe);
  if (status != 0) out += "<exit " + std::to_string(status) + ">";
  return out;
}

TEST(ShapeTool, ShapesEachLineFromStandardInput) {
  // Each input line is shaped on its own, and the carriage return of a "\r\n" ending does not
  // reach the output.
  EXPECT_EQ(Hex(RunShape("", U(U"سلام 12\r\nبب\n"))), Hex(U(U"12 \uFEE1\uFEFC\uFEB3\n\uFE90\uFE91\n")));
  EXPECT_EQ(Hex(RunShape("--lines", U(U"سلام$بب\n"))), Hex(U(U"\uFEE1\uFEFC\uFEB3\n\uFE90\uFE91\n")));
  EXPECT_NE(RunShape("--help", "").find("usage: saffron-shape"), std::string::npos);
}

}  // namespace
}  // namespace saffron
