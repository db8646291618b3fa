#include <gtest/gtest.h>

#include "tui/styles.h"
#include "unit/style/profile_fixture.h"

namespace dravont::tui {
namespace {

using ThemeTest = style::PinnedProfile;
using style::LineWidths;
using style::PlainLines;
using style::Profile;
using style::SetProfile;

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

TEST_F(ThemeTest, TitleBarWithoutColour) {
  SetProfile(Profile::NoColor);

  EXPECT_EQ(TitleStyle.Render("Formulario"), " Formulario \n            ");
}

TEST_F(ThemeTest, InputBoxOfThreeCells) {
  SetProfile(Profile::NoColor);

  EXPECT_EQ(InputBoxNormal.Render("abc"), "╭─────╮\n│ abc │\n╰─────╯");
}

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
  EXPECT_EQ(LineWidths(out), std::vector<int>{text::StringWidth(caption) + 4});
}

TEST_F(ThemeTest, SixteenColoursUseBasicCodes) {
  SetProfile(Profile::Ansi16);

  EXPECT_EQ(ErrorStyle.Render("x"), "\x1b[1;91mx\x1b[0m");
  EXPECT_EQ(ButtonCancelFocused.Render("x"), "\x1b[1;37;101m  x  \x1b[0m");
}

TEST_F(ThemeTest, ThemeFollowsAProfileSetAfterStartUp) {
  SetProfile(Profile::NoColor);
  EXPECT_EQ(ErrorStyle.Render("x"), "x");

  SetProfile(Profile::Ansi256);
  EXPECT_EQ(ErrorStyle.Render("x"), "\x1b[1;38;5;196mx\x1b[0m");
}

}  // namespace
}  // namespace dravont::tui
