/*
 * Checks the shared tui styles rendered under each profile and attribute mask: exact output with
 * 256 colours, basic codes with 16 and 8, the shapes left without colour, and when StatesNeedMarks
 * asks for marks instead of styling. Each test sets the profile first and PinnedProfile restores
 * it. SgrParams splits written sequences into numbers so the eight-colour test can scan every
 * style for codes it must not use.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string_view>
#include <vector>

#include "tui/styles.h"
#include "unit/style/profile_fixture.h"

namespace dravont::tui {
namespace {

using ThemeTest = style::PinnedProfile;
using style::LineWidths;
using style::PlainLines;
using style::Profile;
using style::SetProfile;

// The title ends with a plain line of spaces and pagination and status begin with one; box borders
// take their own colour, 86 focused and 244 otherwise, while the x inside stays unstyled.
TEST_F(ThemeTest, EveryStyleOnA256ColourTerminal) {
  SetProfile(Profile::Ansi256);
  const std::string mutedBox = "\x1b[38;5;244m";
  const std::string focusBox = "\x1b[38;5;86m";

  struct Case {
    const char* name;
    const style::Style& style;
    std::string out;
  } cases[] = {
      {"title", TitleStyle, "\x1b[1;38;5;255;48;5;63m x \x1b[0m\n   "},
      {"label", LabelStyle, "\x1b[1;38;5;252mx\x1b[0m"},
      {"focused label", LabelFocusedStyle, "\x1b[1;38;5;86mx\x1b[0m"},
      {"help", HelpStyle, "\x1b[3;38;5;244mx\x1b[0m"},
      {"error", ErrorStyle, "\x1b[1;38;5;196mx\x1b[0m"},
      {"focused box", InputBoxFocused,
       focusBox + "╭───╮\x1b[0m\n" + focusBox + "│\x1b[0m x " + focusBox + "│\x1b[0m\n" + focusBox +
           "╰───╯\x1b[0m"},
      {"normal box", InputBoxNormal,
       mutedBox + "╭───╮\x1b[0m\n" + mutedBox + "│\x1b[0m x " + mutedBox + "│\x1b[0m\n" + mutedBox +
           "╰───╯\x1b[0m"},
      {"toggle on", ToggleOnStyle, "\x1b[1;38;5;255;48;5;35m x \x1b[0m"},
      {"toggle off", ToggleOffStyle, "\x1b[38;5;250;48;5;238m x \x1b[0m"},
      {"selected option", SelectSelectedStyle, "\x1b[1;4;38;5;86mx\x1b[0m"},
      {"other option", SelectOptionStyle, "\x1b[38;5;250mx\x1b[0m"},
      {"checked", CheckboxChecked, "\x1b[1;38;5;35mx\x1b[0m"},
      {"unchecked", CheckboxUnchecked, "\x1b[38;5;244mx\x1b[0m"},
      {"pagination", PaginationStyle, " \n\x1b[1;38;5;86mx\x1b[0m"},
      {"scroll indicator", ScrollIndicatorStyle, "\x1b[3;38;5;212mx\x1b[0m"},
      {"button", ButtonNormal, "\x1b[38;5;250;48;5;238m  x  \x1b[0m"},
      {"accept focused", ButtonAcceptFocused, "\x1b[1;38;5;255;48;5;35m  x  \x1b[0m"},
      {"cancel focused", ButtonCancelFocused, "\x1b[1;38;5;255;48;5;196m  x  \x1b[0m"},
      {"status", StatusMessageStyle, " \n\x1b[1;38;5;196mx\x1b[0m"},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(c.style.Render("x"), c.out) << c.name;
  }
}

// Ten letters plus one padding cell on each side make a twelve-cell bar, and the line under it is
// twelve spaces.
TEST_F(ThemeTest, TitleBarWithoutColour) {
  SetProfile(Profile::NoColor);

  EXPECT_EQ(TitleStyle.Render("Formulario"), " Formulario \n            ");
}

// Three cells plus two padding cells give five dashes.
TEST_F(ThemeTest, InputBoxOfThreeCells) {
  SetProfile(Profile::NoColor);

  EXPECT_EQ(InputBoxNormal.Render("abc"), "╭─────╮\n│ abc │\n╰─────╯");
}

// The shorter line is filled to five cells, so every line is seven cells between the corners.
TEST_F(ThemeTest, TwoLineBoxIsAsWideAsTheLongerLine) {
  SetProfile(Profile::Ansi256);

  const std::string out = InputBoxFocused.Render("ab\nabcde");

  EXPECT_EQ(PlainLines(out),
            (std::vector<std::string>{"╭───────╮", "│ ab    │", "│ abcde │", "╰───────╯"}));
}

TEST_F(ThemeTest, FocusedButtonIsColouredOverAllItsCells) {
  SetProfile(Profile::Ansi256);
  const std::string caption = "➜ [ Aceptar (F2) ]";

  const std::string out = ButtonAcceptFocused.Render(caption);

  // One span: the background starts before the left padding and ends after
  // the right padding.
  EXPECT_EQ(out, "\x1b[1;38;5;255;48;5;35m  " + caption + "  \x1b[0m");
  // The arrow and text keep their own width; two padding cells on each side add four.
  EXPECT_EQ(LineWidths(out), std::vector<int>{text::StringWidth(caption) + 4});
}

// Index 196 maps to basic colour 9, written 91 as a foreground and 101 as a background.
TEST_F(ThemeTest, SixteenColoursUseBasicCodes) {
  SetProfile(Profile::Ansi16);

  EXPECT_EQ(ErrorStyle.Render("x"), "\x1b[1;91mx\x1b[0m");
  EXPECT_EQ(ButtonCancelFocused.Render("x"), "\x1b[1;37;101m  x  \x1b[0m");
}

// The same style objects follow whichever profile is current at each render.
TEST_F(ThemeTest, ThemeFollowsAProfileSetAfterStartUp) {
  SetProfile(Profile::NoColor);
  EXPECT_EQ(ErrorStyle.Render("x"), "x");

  SetProfile(Profile::Ansi256);
  EXPECT_EQ(ErrorStyle.Render("x"), "\x1b[1;38;5;196mx\x1b[0m");
}

// The SGR parameters of every sequence in `out`.
std::vector<int> SgrParams(std::string_view out) {
  // For each ESC [ it takes the text up to the next m and parses the numbers between semicolons,
  // so \x1b[1;38;5;196m gives 1, 38, 5 and 196, and a reset gives 0.
  std::vector<int> params;
  for (std::size_t at = out.find("\x1b["); at != std::string_view::npos;
       at = out.find("\x1b[", at + 1)) {
    const std::size_t end = out.find('m', at);
    std::string_view body = out.substr(at + 2, end - at - 2);
    while (!body.empty()) {
      int n = 0;
      const auto res = std::from_chars(body.data(), body.data() + body.size(), n);
      params.push_back(n);
      body.remove_prefix(static_cast<std::size_t>(res.ptr - body.data()));
      if (!body.empty()) {
        body.remove_prefix(1);  // the ';'
      }
    }
  }
  return params;
}

// The nineteen styles of the 256-colour table, walked by the eight-colour check.
const style::Style* const AllStyles[] = {
    &TitleStyle,          &LabelStyle,          &LabelFocusedStyle,    &HelpStyle,
    &ErrorStyle,          &InputBoxFocused,     &InputBoxNormal,       &ToggleOnStyle,
    &ToggleOffStyle,      &SelectSelectedStyle, &SelectOptionStyle,    &CheckboxChecked,
    &CheckboxUnchecked,   &PaginationStyle,     &ScrollIndicatorStyle, &ButtonNormal,
    &ButtonAcceptFocused, &ButtonCancelFocused, &StatusMessageStyle,
};

// screen and the Linux console: 8 colours, no italic.
TEST_F(ThemeTest, AnEightColourTerminalWithoutItalicGetsNeitherItalicNorBrightColours) {
  SetProfile(Profile::Ansi8, style::AllAttrs & ~style::AttrItalic);

  for (const style::Style* s : AllStyles) {
    // Parameter 3 would be italic, 90 to 97 bright foregrounds and 100 to 107 bright backgrounds;
    // none may appear.
    for (const int p : SgrParams(s->Render("x"))) {
      EXPECT_NE(p, 3);
      EXPECT_FALSE(p >= 90 && p <= 97) << p;
      EXPECT_FALSE(p >= 100 && p <= 107) << p;
    }
  }
  // Index 196 falls to the normal red 31, and the help style loses its italic, keeping only 37.
  EXPECT_EQ(ErrorStyle.Render("x"), "\x1b[1;31mx\x1b[0m");
  EXPECT_EQ(HelpStyle.Render("x"), "\x1b[37mx\x1b[0m");
}

// A VT100: bold, underline and reverse video, no colour.
TEST_F(ThemeTest, AMonochromeTerminalShowsStatesInBoldAndReverseVideo) {
  // Styles with a coloured background show as bold and reverse; those whose look came only from
  // colour or italic, such as help, toggle off and the plain button, lose every sequence but keep
  // their padding.
  SetProfile(Profile::NoColor, style::AttrBold | style::AttrUnderline | style::AttrReverse);

  struct Case {
    const char* name;
    const style::Style& style;
    std::string out;
  } cases[] = {
      {"title", TitleStyle, "\x1b[1;7m x \x1b[0m\n   "},
      {"label", LabelStyle, "\x1b[1mx\x1b[0m"},
      {"help has no italic", HelpStyle, "x"},
      {"toggle on", ToggleOnStyle, "\x1b[1;7m x \x1b[0m"},
      {"toggle off", ToggleOffStyle, " x "},
      {"selected option", SelectSelectedStyle, "\x1b[1;4mx\x1b[0m"},
      {"other option", SelectOptionStyle, "x"},
      {"button", ButtonNormal, "  x  "},
      {"accept focused", ButtonAcceptFocused, "\x1b[1;7m  x  \x1b[0m"},
      {"cancel focused", ButtonCancelFocused, "\x1b[1;7m  x  \x1b[0m"},
      {"normal box", InputBoxNormal, "╭───╮\n│ x │\n╰───╯"},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(c.style.Render("x"), c.out) << c.name;
  }
  // Bold and reverse are shown, so states need no extra marks.
  EXPECT_FALSE(StatesNeedMarks());
}

// Marks are needed only with NoColor and neither bold nor reverse; underline and italic are not
// enough, and a colour profile needs none even with no attributes.
TEST_F(ThemeTest, StatesNeedMarksOnlyWithoutColourBoldAndReverse) {
  struct Case {
    Profile profile;
    style::Attrs attrs;
    bool marks;
  } cases[] = {
      {Profile::NoColor, 0, true},
      {Profile::NoColor, style::AttrUnderline | style::AttrItalic, true},
      {Profile::NoColor, style::AttrBold, false},
      {Profile::NoColor, style::AttrReverse, false},
      {Profile::Ansi8, 0, false},
  };

  for (const auto& c : cases) {
    SetProfile(c.profile, c.attrs);
    EXPECT_EQ(StatesNeedMarks(), c.marks) << static_cast<int>(c.attrs);
  }
}

}  // namespace
}  // namespace dravont::tui
