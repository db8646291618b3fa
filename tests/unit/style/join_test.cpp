/*
 * Tests JoinHorizontalCenter, which sets blocks side by side, centres each shorter block
 * vertically against the tallest and fills every line to its block's widest cell width.
 */
#include <gtest/gtest.h>

#include "style/style.h"
#include "unit/style/profile_fixture.h"

namespace dravont::style {
namespace {

// An odd count of spare lines puts the extra one below, so one line beside two gives "ax" over "
// y".
TEST(JoinHorizontalCenter, Layouts) {
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    const char* out;
  } cases[] = {
      {"no blocks", {}, ""},
      {"one-line blocks side by side", {"ab", "   ", "c"}, "ab   c"},
      {"short block centred", {"a", "x\ny\nz"}, " x\nay\n z"},
      {"odd spare line goes below", {"a", "x\ny"}, "ax\n y"},
      {"two short blocks", {"ab\ncd", "1\n2\n3\n4", "Z"}, "  1 \nab2Z\ncd3 \n  4 "},
      {"lines filled to the block's widest", {"a\nbbb", "|\n|"}, "a  |\nbbb|"},
      {"wide characters count two cells", {"漢\nx", "|\n|"}, "漢|\nx |"},
      {"trailing newline is an empty line", {"a\n", "x\ny\nz"}, "ax\n y\n z"},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(JoinHorizontalCenter(c.blocks), c.out) << c.name;
  }
}

TEST(JoinHorizontalCenter, StyledBlocksKeepTheirWidthInCells) {
  const std::string red = "\x1b[31mab\x1b[0m";

  // The red block's escapes take no cells, so the line under it is filled with two spaces, its
  // visible width, before y.
  EXPECT_EQ(JoinHorizontalCenter({red, "x\ny"}), red + "x\n  y");
}

}  // namespace
}  // namespace dravont::style
