#include "text/width.h"

#include <gtest/gtest.h>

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
