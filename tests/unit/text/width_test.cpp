#include "text/width.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <vector>

#include "text/utf8.h"

namespace dravont::text {
namespace {

TEST(Width, CellsOverGraphemeClusters) {
  struct Case {
    const char* in;
    int cells;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"ñ", 1},
      {"n\u0303", 1},  // combining tilde
      {"漢字", 4},
      {"😀", 2},
      {"👩\u200d💻", 4},  // one cluster, drawn as its two emoji
      {"🇪🇸", 2},        // a flag: two regional indicators
      {"a\u200bb", 2},  // zero width space
      {"\x1b[1;38;5;196mX\x1b[0m", 1},
      {"\x1b]0;title\a", 0},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(StringWidth(c.in), c.cells) << c.in;
  }
}

// Latin text and the form's own frame are measured and split without the
// Unicode tables; the answers must be the tables' own.
TEST(Width, TableFreeRunesAgreeWithTheTables) {
  auto tableWidth = [](char32_t r) {
    if (r < 0x20 || (r >= 0x7F && r < 0xA0)) {
      return 0;
    }
    const auto* prop = utf8proc_get_property(static_cast<utf8proc_int32_t>(r));
    if (prop->category == UTF8PROC_CATEGORY_MN || prop->category == UTF8PROC_CATEGORY_ME ||
        prop->category == UTF8PROC_CATEGORY_CF) {
      return 0;
    }
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(r));
  };
  std::vector<char32_t> runes;
  for (char32_t r = 1; r < 0x3000; ++r) {
    if (TableFree(r)) {
      runes.push_back(r);
    }
  }
  ASSERT_GT(runes.size(), 0x300u);
  for (const char32_t a : runes) {
    ASSERT_EQ(RuneWidth(a), tableWidth(a)) << std::hex << static_cast<int>(a);
    std::string first;
    AppendRune(first, a);
    // The frame writer takes a lone one as undisputed without asking.
    ASSERT_FALSE(DisputedWidth(first)) << std::hex << static_cast<int>(a);
    for (const char32_t b : runes) {
      if ((a < 0x80 && b < 0x80) || a == 0x1b) {
        continue;  // plain ASCII never looks at the tables; ESC starts a sequence
      }
      std::string pair = first;
      AppendRune(pair, b);
      utf8proc_int32_t state = 0;
      const bool breaks = utf8proc_grapheme_break_stateful(
          static_cast<utf8proc_int32_t>(a), static_cast<utf8proc_int32_t>(b), &state);
      int cells = 0;
      ASSERT_EQ(NextCluster(pair, &cells), breaks ? first.size() : pair.size())
          << std::hex << static_cast<int>(a) << " " << static_cast<int>(b);
    }
  }
}

// The ambiguous symbols that CJK terminals widen are looked up in ordered
// ranges; the lookup stops at the first range past the code point, so each
// range's ends and the code points beside them pin it down.
TEST(Width, DisputedSymbolsByTheirRangeEnds) {
  struct Case {
    char32_t Rune;
    bool Disputed;
  } cases[] = {
      {0x245F, false},  {0x2460, true},  {0x24E9, true},   {0x24EA, false},  {0x24EB, true},
      {0x24FF, true},   {0x2500, false}, {0x2604, false},  {0x2605, true},   {0x2609, true},
      {0x266F, true},   {0x2670, false}, {0x2B59, true},   {0x2B5A, false},  {0xD7FF, false},
      {0xE000, true},   {0xF8FF, true},  {0xF900, false},  {0xFFFD, true},   {0x1F0FF, false},
      {0x1F100, true},  {0x1F1AC, true}, {0x1F1AD, false}, {0xEFFFF, false}, {0xF0000, true},
      {0x10FFFD, true},
  };

  for (const auto& c : cases) {
    std::string s;
    AppendRune(s, c.Rune);
    EXPECT_EQ(DisputedWidth(s), c.Disputed) << std::hex << static_cast<int>(c.Rune);
  }
}

TEST(Width, TruncateKeepsClustersAndEscapesWhole) {
  int used = 0;
  EXPECT_EQ(TruncateToWidth("abcdef", 3, &used), "abc");
  EXPECT_EQ(used, 3);
  EXPECT_EQ(TruncateToWidth("a漢b", 2, &used), "a");
  EXPECT_EQ(used, 1);
  EXPECT_EQ(TruncateToWidth("\x1b[1mab\x1b[0m", 1), "\x1b[1ma\x1b[0m");
  EXPECT_EQ(TruncateToWidth("e\u0301x", 1), "e\u0301");
  EXPECT_EQ(TruncateToWidth("a👩\u200d💻", 3), "a");  // never half a cluster
}

TEST(Width, StripEscapes) {
  EXPECT_EQ(StripEscapes("\x1b[4mu\x1b[0m \x1b]8;;x\x1b\\l"), "u l");
  EXPECT_EQ(EscapeLength("\x1b[12"), 4u);
  EXPECT_EQ(EscapeLength("x"), 0u);
}

}  // namespace
}  // namespace dravont::text
