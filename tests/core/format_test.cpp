/*
 * Exercises the text helpers and the packed flag set as plain values, with no scene behind them.
 * The helper tests walk tables of input and expected text, so a new case is a new row. The flag
 * tests set bits by index and read them back as an integer, as a string of binary digits, or as an
 * exception when the index lies outside 0 to 30.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "core/BitwiseFlag.h"
#include "core/MathHelper.h"

namespace saffron {
namespace {

TEST(MathHelper, StringWithComma) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"},
      {100, "100"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {-4500, "-4,500"},
      {-999, "-999"},
      {INT_MAX, "2,147,483,647"},
      {INT_MIN, "-2,147,483,648"},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(MathHelper::GetStringWithComma(n), expected) << n;
}

// Hours appear only above 3600 and do not roll over into days: 90061 is 25 * 3600 + 61, hence 25
// hours, 1 minute, 1 second. Only the seconds are padded to two digits.
TEST(MathHelper, TimeString) {
  const std::pair<int, const char*> cases[] = {
      {125, "2':05\""},      {59, "0':59\""},
      {0, "0':00\""},        {3600, "60':00\""},  // exactly an hour still counts in minutes
      {3601, "1:0':01\""},   {3725, "1:2':05\""},
      {90061, "25:1':01\""}, {-5, "0':00\""},  // a countdown that has run past zero shows zero
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(MathHelper::GetTimeString(n), expected) << n;
}

TEST(MathHelper, BreakIntoLines) {
  struct Case {
    const char* what;
    std::string text;
    int lineLength;
    std::string out;
    int lines;
  };
  // A piece is cut at most once. In "dddd ccc bb a" with length 5, the last five characters are "
  // bb a"; their first blank splits off "bb a", which goes first. The rest, "dddd ccc", stays
  // whole although it has eight characters.
  const Case cases[] = {
      {"empty", "", 10, "", 0},
      {"fits", "  abc  ", 10, "abc", 1},
      {"end of the stored piece goes first", "dddd ccc bb a", 5, "bb a\ndddd ccc", 2},
      {"cut at the first blank inside the last lineLength", "aaaa bbbb cc", 7, "cc\naaaa bbbb", 2},
      {"no blank to cut at: piece dropped", "aaaaaaaaaa", 4, "", 0},
      {"no blank in the last lineLength characters", "ab cdefghij", 4, "", 0},
      {"pieces keep their order, empty ones dropped", "one two\n\nthree four", 5, "two\none\nfour\nthree", 4},
      {"dropped piece among kept ones", "xx\nyyyyyyyy\nzz", 3, "xx\nzz", 2},
      {"zero line length drops everything", "a b", 0, "", 0},
      {"negative line length drops everything", "a b", -3, "", 0},
  };
  for (const Case& c : cases) {
    // Starting at -1 exposes a call that never sets the count, even where 0 is expected.
    int lines = -1;
    EXPECT_EQ(MathHelper::BreakIntoLines(c.text, c.lineLength, lines), c.out) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(MathHelper::BreakIntoLines(c.text, c.lineLength), c.out) << c.what;
  }
}

TEST(MathHelper, BreakIntoLinesCountsCharactersNotBytes) {
  // Eight characters in 22 bytes: a limit of nine keeps them on one line, five cuts at the blank.
  int lines = 0;
  EXPECT_EQ(MathHelper::BreakIntoLines("ﺳﻼﻡ ﺩﻭﺳﺖ", 9, lines), "ﺳﻼﻡ ﺩﻭﺳﺖ");
  EXPECT_EQ(lines, 1);
  // The last five characters are the blank and the four letters after it, so the cut falls there.
  // The last five bytes would lie within the second word and hold no blank.
  EXPECT_EQ(MathHelper::BreakIntoLines("ﺳﻼﻡ ﺩﻭﺳﺖ", 5, lines), "ﺩﻭﺳﺖ\nﺳﻼﻡ");
  EXPECT_EQ(lines, 2);
}

TEST(BitwiseFlag, StartsClearAndPacks) {
  BitwiseFlag flags;
  EXPECT_EQ(flags.ToInt(), 0);
  EXPECT_EQ(flags.ToString(), std::string(31, '0') + "=0");
  flags[0] = true;
  flags[2] = true;
  flags[30] = true;
  EXPECT_TRUE(flags[2]);
  EXPECT_FALSE(flags[1]);
  // Bits 0 and 2 give 1 + 4 = 5, and bit 30 is the highest one available.
  EXPECT_EQ(flags.ToInt(), (1 << 30) + 5);
  flags[2] = false;
  EXPECT_EQ(flags.ToInt(), (1 << 30) + 1);
  flags.ResetAll();
  EXPECT_EQ(flags.ToInt(), 0);
}

TEST(BitwiseFlag, FromInt) {
  EXPECT_EQ(BitwiseFlag::FromInt(5).ToString(), std::string(28, '0') + "101=5");
  EXPECT_EQ(BitwiseFlag::FromInt(INT_MAX).ToString(), std::string(31, '1') + "=" + std::to_string(INT_MAX));
  for (int v : {0, 1, 6, 12345, INT_MAX}) EXPECT_EQ(BitwiseFlag::FromInt(v).ToInt(), v);
  // A corrupted negative preference sets nothing.
  for (int v : {-1, -2, -5, INT_MIN}) EXPECT_EQ(BitwiseFlag::FromInt(v).ToInt(), 0) << v;
}

TEST(BitwiseFlag, OutOfRangeIndexThrows) {
  BitwiseFlag flags;
  // Reading through a const reference selects the const index operator; the write below goes
  // through the other one. Both must throw the same message.
  const BitwiseFlag& constFlags = flags;
  for (int index : {31, -1, 100}) {
    const std::string message = std::to_string(index) + "is out of range";
    try {
      (void)static_cast<bool>(constFlags[index]);
      ADD_FAILURE() << "get " << index;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(e.what(), message);
    }
    try {
      flags[index] = true;
      ADD_FAILURE() << "set " << index;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  EXPECT_EQ(flags.ToInt(), 0);
}

}  // namespace
}  // namespace saffron
