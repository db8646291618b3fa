/*
 * Golden tests for Style::Render and OpenSequence under each colour profile and attribute mask.
 * Every test goes through PinnedProfile, which saves the global profile and attributes in SetUp
 * and restores them in TearDown, since each test changes them with SetProfile before rendering.
 * The expected strings show the layout of the escapes: one combined SGR sequence per styled span,
 * attributes before colours, a reset after each span, and padding, margins and fill left outside
 * the span unless a background has to cover them.
 */
#include <gtest/gtest.h>

#include "style/style.h"
#include "unit/style/profile_fixture.h"

namespace dravont::style {
namespace {

using RenderTest = PinnedProfile;

// Palette indices used across the cases; their codes differ per profile, so 196 is written
// 38;5;196 with 256 colours but 91 with 16.
constexpr Color kRed{196};
constexpr Color kBlue{63};

// Fill to the widest line is added outside the styled span, so in the wrapped case the space after
// "c" comes after its reset. With 16 colours index 63 becomes the bright background 104 and index
// 244 in the border becomes 90.
TEST_F(RenderTest, GoldenRenders) {
  struct Case {
    const char* name;
    Profile profile;
    Style style;
    const char* in;
    const char* out;
  } cases[] = {
      {"plain one line is unchanged", Profile::Ansi256, {}, "abc", "abc"},
      {"plain empty text", Profile::Ansi256, {}, "", ""},
      {"plain lines are filled to the widest", Profile::Ansi256, {}, "a\nbbb", "a  \nbbb"},
      {"CRLF becomes LF", Profile::Ansi256, {}, "a\r\nbb", "a \nbb"},
      {"lone CR is kept", Profile::Ansi256, {}, "a\rb", "a\rb"},
      {"tab becomes four spaces", Profile::Ansi256, {}, "a\tb", "a    b"},
      {"foreground and bold in one sequence",
       Profile::Ansi256,
       {.Foreground = kRed, .Bold = true},
       "mal",
       "\x1b[1;38;5;196mmal\x1b[0m"},
      {"attributes in order",
       Profile::Ansi256,
       {.Bold = true, .Italic = true, .Underline = true, .Faint = true, .Reverse = true},
       "x",
       "\x1b[1;2;3;4;7mx\x1b[0m"},
      {"every line wrapped and reset",
       Profile::Ansi256,
       {.Foreground = kRed},
       "ab\nc",
       "\x1b[38;5;196mab\x1b[0m\n\x1b[38;5;196mc\x1b[0m "},
      {"background bar covers the padding",
       Profile::Ansi256,
       {.Foreground = Color{255},
        .Background = Color{35},
        .Bold = true,
        .PaddingLeft = 2,
        .PaddingRight = 2},
       "OK",
       "\x1b[1;38;5;255;48;5;35m  OK  \x1b[0m"},
      {"padding without background is plain",
       Profile::Ansi256,
       {.Foreground = kRed, .PaddingLeft = 1, .PaddingRight = 2},
       "x",
       " \x1b[38;5;196mx\x1b[0m  "},
      {"underline stays off the padding",
       Profile::Ansi256,
       {.Background = kBlue, .Underline = true, .PaddingLeft = 1, .PaddingRight = 1},
       "x",
       "\x1b[48;5;63m \x1b[0m\x1b[4;48;5;63mx\x1b[0m\x1b[48;5;63m \x1b[0m"},
      {"top and bottom padding are background lines",
       Profile::Ansi256,
       {.Background = kBlue, .PaddingTop = 1, .PaddingBottom = 1},
       "ab",
       "\x1b[48;5;63m  \x1b[0m\n\x1b[48;5;63mab\x1b[0m\n\x1b[48;5;63m  \x1b[0m"},
      {"top padding without background",
       Profile::Ansi256,
       {.Foreground = kRed, .PaddingTop = 1},
       "ab",
       "  \n\x1b[38;5;196mab\x1b[0m"},
      {"margins are plain spaces as wide as the block",
       Profile::Ansi256,
       {.Background = kBlue,
        .PaddingLeft = 1,
        .PaddingRight = 1,
        .MarginTop = 1,
        .MarginBottom = 2},
       "ab",
       "    \n\x1b[48;5;63m ab \x1b[0m\n    \n    "},
      {"border without colour", Profile::Ansi256, {.Border = true}, "ab", "╭──╮\n│ab│\n╰──╯"},
      {"empty text in a border", Profile::Ansi256, {.Border = true}, "", "╭╮\n││\n╰╯"},
      {"border colour only on the border",
       Profile::Ansi256,
       {.Foreground = kRed, .Border = true, .BorderColor = kBlue},
       "a",
       "\x1b[38;5;63m╭─╮\x1b[0m\n"
       "\x1b[38;5;63m│\x1b[0m\x1b[38;5;196ma\x1b[0m\x1b[38;5;63m│\x1b[0m\n"
       "\x1b[38;5;63m╰─╯\x1b[0m"},
      {"margin around a border",
       Profile::Ansi256,
       {.Border = true, .PaddingLeft = 1, .MarginBottom = 1},
       "a",
       "╭──╮\n│ a│\n╰──╯\n    "},
      {"true colour writes the palette index",
       Profile::TrueColor,
       {.Foreground = kRed, .Background = kBlue},
       "x",
       "\x1b[38;5;196;48;5;63mx\x1b[0m"},
      {"16 colours: bright red foreground, bright blue background",
       Profile::Ansi16,
       {.Foreground = kRed, .Background = kBlue, .Bold = true},
       "x",
       "\x1b[1;91;104mx\x1b[0m"},
      {"16 colours: normal range",
       Profile::Ansi16,
       {.Foreground = Color{1}, .Background = Color{2}},
       "x",
       "\x1b[31;42mx\x1b[0m"},
      {"16 colours in the border",
       Profile::Ansi16,
       {.Border = true, .BorderColor = Color{244}},
       "a",
       "\x1b[90m╭─╮\x1b[0m\n\x1b[90m│\x1b[0ma\x1b[90m│\x1b[0m\n\x1b[90m╰─╯\x1b[0m"},
      {"no colour drops every sequence but keeps the shape",
       Profile::NoColor,
       {.Foreground = kRed,
        .Background = kBlue,
        .Bold = true,
        .Underline = true,
        .Reverse = true,
        .Border = true,
        .BorderColor = kBlue,
        .PaddingLeft = 1,
        .PaddingRight = 1,
        .MarginTop = 1},
       "a\tb",
       "          \n╭────────╮\n│ a    b │\n╰────────╯"},
  };

  // SetProfile with a profile alone also sets the attribute mask, every attribute for colour
  // profiles and none for NoColor, which is why the no-colour case loses bold, underline and
  // reverse as well.
  for (const auto& c : cases) {
    SetProfile(c.profile);
    EXPECT_EQ(c.style.Render(c.in), c.out) << c.name;
  }
}

// After the inner reset Render writes the bar's own sequence again, so B and the right padding
// keep the background.
TEST_F(RenderTest, ExistingStylingInsideAColouredBar) {
  SetProfile(Profile::Ansi256);
  const Style bar{.Background = kBlue, .PaddingLeft = 1, .PaddingRight = 1};

  // An inner reset would end the bar's colour; the bar is opened again after it.
  EXPECT_EQ(bar.Render("\x1b[1mA\x1b[0mB"), "\x1b[48;5;63m \x1b[1mA\x1b[0m\x1b[48;5;63mB \x1b[0m");
  // Text ending in its own reset needs no second one.
  EXPECT_EQ(Style{.Foreground = kRed}.Render("\x1b[1mA\x1b[0m"), "\x1b[38;5;196m\x1b[1mA\x1b[0m");
}

// Text that opens a colour and never resets gets a reset before the right border, so the border is
// not drawn on the red background.
TEST_F(RenderTest, UnclosedStylingDoesNotReachTheBorder) {
  SetProfile(Profile::Ansi256);
  const Style box{.Border = true, .BorderColor = kBlue};

  const std::string out = box.Render("\x1b[41mred");

  EXPECT_EQ(out,
            "\x1b[38;5;63m╭───╮\x1b[0m\n"
            "\x1b[38;5;63m│\x1b[0m\x1b[41mred\x1b[0m\x1b[38;5;63m│\x1b[0m\n"
            "\x1b[38;5;63m╰───╯\x1b[0m");
}

// Each line is the inner cells plus one padding and one border cell on each side, counted in cells
// with escapes stripped: two per CJK or emoji character, none for a combining tilde, and in the
// last case 2 for 漢, 4 for the tab and 1 for a, giving 7.
TEST_F(RenderTest, BoxLinesStayAlignedWithWideAndZeroWidthCharacters) {
  SetProfile(Profile::Ansi256);
  const Style box{.Foreground = kRed,
                  .Background = kBlue,
                  .Border = true,
                  .BorderColor = kBlue,
                  .PaddingLeft = 1,
                  .PaddingRight = 1};

  struct Case {
    const char* in;
    int innerCells;
  } cases[] = {
      {"漢字", 4},
      {"n\u0303", 1},
      {"😀", 2},
      {"漢字\nab\nn\u0303\n😀x", 4},
      {"\x1b[1m漢\x1b[0m\ta", 7},
  };

  for (const auto& c : cases) {
    const std::string out = box.Render(c.in);
    for (int width : LineWidths(out)) {
      EXPECT_EQ(width, c.innerCells + 4) << c.in << "\n" << out;
    }
    // The top edge holds innerCells plus two dashes, one over each padding cell.
    EXPECT_EQ(
        PlainLines(out).front(), "╭" +
                                     [&] {
                                       std::string edge;
                                       for (int i = 0; i < c.innerCells + 2; ++i) {
                                         edge += "─";
                                       }
                                       return edge;
                                     }() +
                                     "╮")
        << c.in;
  }
}

// Negative paddings and margins add nothing; only the fill of the shorter line remains.
TEST_F(RenderTest, NegativeSizesCountAsZero) {
  SetProfile(Profile::NoColor);
  const Style odd{.PaddingTop = -1,
                  .PaddingBottom = -2,
                  .PaddingLeft = -3,
                  .PaddingRight = -4,
                  .MarginTop = -1,
                  .MarginBottom = -1};

  EXPECT_EQ(odd.Render("ab\nc"), "ab\nc ");
}

// The profile is read at each call, not when the style is built, so switching back gives the first
// output exactly.
TEST_F(RenderTest, ProfileIsReadWhenRendering) {
  SetProfile(Profile::Ansi256);
  const Style style{.Foreground = kRed, .Bold = true};
  const std::string colourful = style.Render("x");

  SetProfile(Profile::NoColor);
  EXPECT_EQ(style.Render("x"), "x");
  EXPECT_EQ(OpenSequence(style), "");

  SetProfile(Profile::Ansi256);
  EXPECT_EQ(style.Render("x"), colourful);
  EXPECT_EQ(OpenSequence(style), "\x1b[1;38;5;196m");
}

// Border colour and padding open no sequence; only the text's colours and attributes do.
TEST_F(RenderTest, OpenSequenceIsEmptyForAStyleThatSetsNothing) {
  SetProfile(Profile::Ansi256);
  const Style frameOnly{.Border = true, .BorderColor = kBlue, .PaddingLeft = 1};

  EXPECT_EQ(OpenSequence(frameOnly), "");
  EXPECT_EQ(OpenSequence(Style{.Background = kBlue}), "\x1b[48;5;63m");
}

// SetProfile's second argument masks the attributes written. Under Ansi8 index 196 becomes the
// normal code 31, since no bright codes are used. MonoReverse adds reverse video to the bar only
// with no colours and reverse shown; under Ansi16 the bar keeps its background 104 instead.
TEST_F(RenderTest, OnlyTheAttributesTheTerminalShowsAreWritten) {
  const Style all{.Foreground = kRed,
                  .Bold = true,
                  .Italic = true,
                  .Underline = true,
                  .Faint = true,
                  .Reverse = true};
  const Style bar{.Background = kBlue, .Bold = true, .PaddingLeft = 1, .MonoReverse = true};
  const Attrs vt100 = AttrBold | AttrUnderline | AttrReverse;
  const Attrs noItalic = AllAttrs & ~AttrItalic;

  struct Case {
    const char* name;
    Profile profile;
    Attrs attrs;
    const Style& style;
    const char* out;
  } cases[] = {
      {"every attribute", Profile::Ansi256, AllAttrs, all, "\x1b[1;2;3;4;7;38;5;196mx\x1b[0m"},
      {"no italic", Profile::Ansi256, noItalic, all, "\x1b[1;2;4;7;38;5;196mx\x1b[0m"},
      {"8 colours: no bright code", Profile::Ansi8, AllAttrs, all, "\x1b[1;2;3;4;7;31mx\x1b[0m"},
      {"monochrome keeps its attributes", Profile::NoColor, vt100, all, "\x1b[1;4;7mx\x1b[0m"},
      {"no attribute at all", Profile::NoColor, 0, all, "x"},
      {"a bar in reverse without colours", Profile::NoColor, vt100, bar, "\x1b[1;7m x\x1b[0m"},
      {"a bar without reverse video", Profile::NoColor, AttrBold, bar, "\x1b[1m x\x1b[0m"},
      {"a bar keeps its colour", Profile::Ansi16, AllAttrs, bar, "\x1b[1;104m x\x1b[0m"},
  };

  for (const auto& c : cases) {
    SetProfile(c.profile, c.attrs);
    EXPECT_EQ(c.style.Render("x"), c.out) << c.name;
  }
}

// Shows is true only when every requested attribute is in the mask, so with only reverse shown,
// reverse with bold is false.
TEST_F(RenderTest, AProfileAloneShowsEveryAttributeWithColoursAndNoneWithout) {
  SetProfile(Profile::Ansi8);
  EXPECT_EQ(CurrentAttrs(), AllAttrs);
  SetProfile(Profile::NoColor);
  EXPECT_EQ(CurrentAttrs(), Attrs{0});
  SetProfile(Profile::NoColor, AttrReverse);
  EXPECT_EQ(CurrentProfile(), Profile::NoColor);
  EXPECT_TRUE(Shows(AttrReverse));
  EXPECT_FALSE(Shows(AttrReverse | AttrBold));
}

}  // namespace
}  // namespace dravont::style
