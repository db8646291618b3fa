#include "style/palette.h"

#include <gtest/gtest.h>

namespace dravont::style {
namespace {

TEST(Palette, XtermValuesOfTheThreeRanges) {
  struct Case {
    int index;
    int r, g, b;
  } cases[] = {
      {1, 205, 0, 0},   {12, 92, 92, 255},    {16, 0, 0, 0},  {63, 95, 95, 255},
      {196, 255, 0, 0}, {231, 255, 255, 255}, {232, 8, 8, 8}, {255, 238, 238, 238},
  };

  for (const auto& c : cases) {
    const Rgb rgb = xtermRgb(static_cast<std::uint8_t>(c.index));
    EXPECT_EQ(rgb.R, c.r) << c.index;
    EXPECT_EQ(rgb.G, c.g) << c.index;
    EXPECT_EQ(rgb.B, c.b) << c.index;
  }
}

TEST(Palette, NearestBasicColour) {
  for (int basic = 0; basic < 16; ++basic) {
    EXPECT_EQ(nearestBasic(static_cast<std::uint8_t>(basic)), basic);
  }

  struct Case {
    int index;
    int basic;
  } cases[] = {
      {196, 9},   // pure red
      {46, 10},   // pure green
      {21, 4},    // pure blue
      {226, 11},  // pure yellow
      {16, 0},    // cube black
      {231, 15},  // cube white
      {232, 0},   // darkest grey
      {244, 8},   // mid grey
      {252, 7},   // light grey
      {35, 2},    // the theme's green
      {63, 12},   // the theme's violet-blue
  };

  for (const auto& c : cases) {
    EXPECT_EQ(nearestBasic(static_cast<std::uint8_t>(c.index)), c.basic) << c.index;
  }
}

TEST(Palette, NearestNormalColourNeverIsABrightOne) {
  for (int index = 0; index < 256; ++index) {
    EXPECT_LT(nearestNormal(static_cast<std::uint8_t>(index)), 8) << index;
  }

  struct Case {
    int index;
    int normal;
  } cases[] = {
      {3, 3},    // a normal colour is itself
      {196, 1},  // pure red
      {9, 1},    // bright red
      {244, 7},  // mid grey is read as grey, not black
      {238, 0},  // dark grey
      {255, 7},  // near white
      {35, 2},   // the theme's green
  };

  for (const auto& c : cases) {
    EXPECT_EQ(nearestNormal(static_cast<std::uint8_t>(c.index)), c.normal) << c.index;
  }
}

}  // namespace
}  // namespace dravont::style
