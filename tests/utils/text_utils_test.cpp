/*
 * Tests the text helpers for capitalising, padding, trimming, upper case and number texts, each by
 * comparing a call's result with a literal.
 */
#include "common/text_utils.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(ProperName, CapitalisesEachWord) {
  EXPECT_EQ(ProperName("JOHN O'BRIEN"), "John O'Brien");
  EXPECT_EQ(ProperName("KIVO"), "Kivo");
  EXPECT_EQ(ProperName("mary-ann smith"), "Mary-Ann Smith");
  EXPECT_EQ(ProperName("R2D2UNIT"), "R2D2Unit");  // digits separate words
  EXPECT_EQ(ProperName("mcDONALD"), "Mcdonald");
  EXPECT_EQ(ProperName("  "), "  ");
  // Bytes above 122 separate words and stay as they are (code page 437 letters included).
  EXPECT_EQ(ProperName("J\x81RGEN M\x9ALLER"), "J\x81Rgen M\x9ALler");
}

TEST(Padding, FillsOrCutsToTheLength) {
  EXPECT_EQ(PadLeft("42", '0', 5), "00042");
  // Too long a text loses its end in both functions: PadLeft also keeps the first characters, here
  // "1234" of "123456".
  EXPECT_EQ(PadLeft("123456", ' ', 4), "1234");
  EXPECT_EQ(PadLeft("", '*', 3), "***");
  EXPECT_EQ(PadRight("AB", '.', 4), "AB..");
  EXPECT_EQ(PadRight("ABCDEF", ' ', 3), "ABC");
  EXPECT_EQ(PadRight("ABC", ' ', 3), "ABC");
  EXPECT_EQ(PadRight("ABC", ' ', 0), "");
}

TEST(Trimming, RemovesRunsOfOneCharacter) {
  EXPECT_EQ(TrimLeading("  a b  ", ' '), "a b  ");
  EXPECT_EQ(TrimTrailing("  a b  ", ' '), "  a b");
  EXPECT_EQ(Trim("  a b  ", ' '), "a b");
  EXPECT_EQ(Trim("\"\"x\"", '"'), "x");
  // A text made only of the trimmed character becomes empty.
  EXPECT_EQ(Trim("    ", ' '), "");
  EXPECT_EQ(TrimTrailing("", ' '), "");
}

TEST(CaseAndNumbers, UpperCaseAndIntToStr) {
  // The characters @ [ ` { border the two letter ranges in ASCII, so a range check that is off by
  // one would change one of them.
  EXPECT_EQ(UpperCase("abc xyz 1@[`{\x81"), "ABC XYZ 1@[`{\x81");
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-32768), "-32768");
  EXPECT_EQ(IntToStr(32767), "32767");
  EXPECT_EQ(IntToStr(static_cast<int16_t>(65535)), "-1");
}

}  // namespace
}  // namespace kivo
