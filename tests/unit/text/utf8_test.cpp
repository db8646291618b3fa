/*
 * Tests the UTF-8 helpers. Decoding consumes each bad byte singly as U+FFFD, counting and offsets
 * work in code points, and trimming removes Unicode white space but not the byte-order mark. Case
 * mapping keeps invalid bytes, folding is checked in both directions, and control characters are
 * replaced for display.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace dravont::text {
namespace {

TEST(Utf8, DecodePassesInvalidBytesOneAtATime) {
  // An invalid sequence is expected to take one byte, so decoding resumes at the very next byte.
  struct Case {
    std::string in;
    char32_t rune;
    std::size_t size;
    bool valid;
  } cases[] = {
      {"a", 'a', 1, true},
      {"\xc3\xb1", 0xF1, 2, true},
      {"\xe2\x82\xac", 0x20AC, 3, true},
      {"\xf0\x9f\x98\x80", 0x1F600, 4, true},
      {"\xc3", ReplacementChar, 1, false},          // truncated
      {"\xc0\xaf", ReplacementChar, 1, false},      // overlong
      {"\xed\xa0\x80", ReplacementChar, 1, false},  // surrogate
      {"\xff", ReplacementChar, 1, false},
      {"\x80", ReplacementChar, 1, false},
  };

  for (const auto& c : cases) {
    const Decoded d = DecodeRune(c.in);
    EXPECT_EQ(d.Rune, c.rune) << c.in;
    EXPECT_EQ(d.Size, c.size) << c.in;
    EXPECT_EQ(d.Valid, c.valid) << c.in;
  }
}

TEST(Utf8, CountRunesCountsCodePointsNotBytes) {
  EXPECT_EQ(CountRunes(""), 0u);
  EXPECT_EQ(CountRunes("José"), 4u);
  // The invalid byte counts as one code point, consistent with decoding.
  EXPECT_EQ(CountRunes("a\xffz"), 3u);
  EXPECT_EQ(RuneOffset("José!", 4), 5u);
  // An offset past the end is clamped to the string's byte length.
  EXPECT_EQ(RuneOffset("ab", 9), 2u);
}

TEST(Utf8, TrimSpaceRemovesUnicodeWhiteSpaceButNotBom) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"  a b \t", "a b"},
      {"\u00a0\u3000x\u2028\u0085", "x"},
      {"\u2000\u200a\u202f\u205f\u1680y", "y"},
      {"\xef\xbb\xbf a", "\xef\xbb\xbf a"},
      {"\v\f\r\n", ""},
      {"\u200bz", "\u200bz"},  // zero width space is not White_Space
      {"a\xff ", "a\xff"},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(TrimSpace(c.in), c.out) << c.in;
  }
}

TEST(Utf8, CaseMappingAndFolding) {
  EXPECT_EQ(ToLower("CONTRASEÑA"), "contraseña");
  EXPECT_EQ(ToLower("Fecha\xff"), "fecha\xff");
  EXPECT_EQ(ToUpper("sí"), "SÍ");
  EXPECT_TRUE(EqualFold("SÍ", "sí"));
  EXPECT_TRUE(EqualFold("\u212a", "k"));  // Kelvin sign
  EXPECT_TRUE(EqualFold("\u017f", "S"));  // long s
  EXPECT_TRUE(EqualFold("ς", "Σ"));
  EXPECT_FALSE(EqualFold("si", "sí"));
  EXPECT_FALSE(EqualFold("s\u0130", "si"));  // dotted capital I
  EXPECT_FALSE(EqualFold("s\u0131", "SI"));  // dotless small i
  EXPECT_FALSE(EqualFold("a", "ab"));
}

TEST(Utf8, PrintableShowsControlsAsReplacement) {
  EXPECT_EQ(Printable("a\x1b]0;x\ab"), "a\uFFFD]0;x\uFFFDb");
  // Tab survives, but newline is replaced unless the second argument allows it.
  EXPECT_EQ(Printable("t\tn\n"), "t\tn\uFFFD");
  EXPECT_EQ(Printable("n\n", true), "n\n");
  // DEL, a C1 control and a truncated lead byte each become exactly one replacement character.
  EXPECT_EQ(Printable("\x7f\u009b\xc3"), "\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(Printable("ñ€😀"), "ñ€😀");
}

}  // namespace
}  // namespace dravont::text
