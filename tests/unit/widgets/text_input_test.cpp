/*
 * Checks the single-line TextInput widget: key-driven edits, and the one-row View with its prompt,
 * cursor cell, sideways scrolling, echo modes, placeholder and character limit. Table tests build
 * a fresh focused input of a given width with Focused, press keys, and compare Value, Position and
 * the view, often after StripEscapes. Position counts characters, and view widths count cells, not
 * bytes. Rev and Off are the sequences the Ansi256 profile, pinned by the fixture's ProfileGuard,
 * draws around the cursor cell.
 */
#include "widgets/text_input.h"

#include <gtest/gtest.h>

#include "text/utf8.h"
#include "text/width.h"
#include "unit/widgets/keys.h"

namespace dravont::widgets {
namespace {

using testing::Alt;
using testing::Key;
using testing::P;
using testing::Press;
using testing::T;

// Expected views are built by appending these around the cursor cell: "> abc" + Rev + " " + Off +
// "  " is the cursor after abc in a 5-cell window.
constexpr std::string_view Rev = "\x1b[7m";
constexpr std::string_view Off = "\x1b[0m";

class TextInputTest : public ::testing::Test {
 protected:
  testing::ProfileGuard profile{style::Profile::Ansi256};

  // The default width is 40, and the value is set before focus, so the cursor starts at the end of
  // the value.
  static TextInput Focused(std::string_view value, int width = 40) {
    TextInput in;
    in.SetWidth(width);
    in.SetValue(value);
    in.Focus();
    return in;
  }
};

// Undecodable bytes that an edit brings side by side read as the character
// they now spell, so the view shows what the value holds and the cursor stays
// within it.
TEST_F(TextInputTest, UndecodableBytesBroughtTogether) {
  const struct {
    const char* Name;
    std::string Start;
    std::vector<Key> Keys;
    std::string Value;
    std::size_t Pos;
    std::string Shown;
  } cases[] = {
      {"a control removed between", "", {P("\xc5\x08\xbb\xc5")}, "Ż\xc5", 2, "> Ż\uFFFD "},
      {"deleting between", "\xc3x\xb1", {"left", "backspace"}, "ñ", 1, "> ñ "},
      {"joined control dropped, joining again", "", {P("\xc2\xc2\x80\x80")}, "", 0, "> "},
  };

  // Position 2 in the first case counts Ż and one undecodable byte, and that byte is drawn as
  // U+FFFD. Only a prefix of the stripped view is compared, so padding does not matter.
  for (const auto& c : cases) {
    TextInput in = Focused(c.Start);
    Press(in, c.Keys);
    EXPECT_EQ(in.Value(), c.Value) << c.Name;
    EXPECT_EQ(in.Position(), c.Pos) << c.Name;
    EXPECT_EQ(text::StripEscapes(in.View()).substr(0, c.Shown.size()), c.Shown) << c.Name;
  }
}

TEST_F(TextInputTest, EditingKeys) {
  // Unlike TextArea, a typed tab is dropped here and a paste drops line breaks:
  // "one\r\ntwo\tthree\x1b" pastes as "onetwothree", with the cursor at 11. Named keys with no
  // binding, such as f5 and up, leave everything unchanged.
  struct Case {
    const char* name;
    std::string start;
    std::vector<Key> keys;
    std::string value;
    std::size_t pos;
  } cases[] = {
      {"typing appends", "", {T("a"), T("b"), T("ñ")}, "abñ", 3},
      {"typing inserts at cursor", "held", {"left", "left", T("XY")}, "heXYld", 4},
      {"ctrl+b ctrl+f move", "abc", {"ctrl+b", "ctrl+b", "ctrl+f"}, "abc", 2},
      {"left stops at start", "ab", {"left", "left", "left"}, "ab", 0},
      {"right stops at end", "ab", {"right"}, "ab", 2},
      {"home and end", "abc", {"home", T("<"), "end", T(">")}, "<abc>", 5},
      {"ctrl+a and ctrl+e", "abc", {"ctrl+a", T("<"), "ctrl+e", T(">")}, "<abc>", 5},
      {"backspace", "abc", {"backspace"}, "ab", 2},
      {"ctrl+h at start does nothing", "abc", {"home", "ctrl+h"}, "abc", 0},
      {"delete under cursor", "abc", {"home", "delete"}, "bc", 0},
      {"ctrl+d at end does nothing", "abc", {"ctrl+d"}, "abc", 3},
      {"ctrl+u deletes before", "hello world", {"alt+left", "ctrl+u"}, "world", 0},
      {"ctrl+k deletes after", "hello world", {"alt+left", "ctrl+k"}, "hello ", 6},
      {"ctrl+v pastes nothing", "abc", {"ctrl+v"}, "abc", 3},
      {"unknown named key ignored", "abc", {"f5", "up"}, "abc", 3},
      {"typed control characters dropped", "", {T("a\x01"), T("\x7f"), T("\tb")}, "ab", 2},
      {"alt with a letter inserts nothing", "abc", {Alt("x")}, "abc", 3},
      {"paste drops line breaks and controls", "", {P("one\r\ntwo\tthree\x1b")}, "onetwothree", 11},
      {"paste at cursor", "ad", {"left", P("bc")}, "abcd", 3},
      {"a pasted key name is still text", "", {P("left")}, "left", 4},
  };

  for (const auto& c : cases) {
    TextInput in = Focused(c.start);
    Press(in, c.keys);
    EXPECT_EQ(in.Value(), c.value) << c.name;
    EXPECT_EQ(in.Position(), c.pos) << c.name;
  }
}

// Words are runs of non-space characters; moving left skips spaces, then the
// word; moving right skips spaces, then to the end of the word.
TEST_F(TextInputTest, WordMovesAndDeletes) {
  const std::string text = "foo bar  baz";  // words at 0-3, 4-7, 9-12

  struct Case {
    std::vector<Key> keys;
    std::string value;
    std::size_t pos;
  } cases[] = {
      {{"alt+left"}, text, 9},
      {{"alt+left", "ctrl+left"}, text, 4},
      {{"alt+b", "alt+b", "alt+b", "alt+b"}, text, 0},
      {{"home", "alt+right"}, text, 3},
      {{"home", "ctrl+right", "alt+f"}, text, 7},
      {{"home", "alt+f", "alt+f", "alt+f", "alt+f"}, text, 12},
      {{"alt+backspace"}, "foo bar  ", 9},
      {{"left", "ctrl+w"}, "foo bar  z", 9},
      {{"alt+left", "ctrl+w"}, "foo baz", 4},
      {{"home", "alt+delete"}, " bar  baz", 0},
      {{"home", "right", "right", "right", "alt+d"}, "foo  baz", 3},
      {{"ctrl+w", "ctrl+w", "ctrl+w", "ctrl+w"}, "", 0},
  };

  // The cursor starts at 12. Left then ctrl+w deletes "ba" back to 9, and alt+left then ctrl+w
  // deletes "bar  " from 4 to 9. Alt+d at 3 deletes " bar" and leaves "foo  baz".
  for (const auto& c : cases) {
    TextInput in = Focused(text);
    Press(in, c.keys);
    EXPECT_EQ(in.Value(), c.value) << c.keys.front().Msg.Name;
    EXPECT_EQ(in.Position(), c.pos) << c.keys.front().Msg.Name;
  }
}

TEST_F(TextInputTest, PasswordWordMovesJumpToTheEnds) {
  // In Password mode word moves go to 0 and to the end, 14, and ctrl+w clears everything, so
  // spaces no longer end a word.
  TextInput in = Focused("my secret pass");
  in.SetEchoMode(EchoMode::Password);
  Press(in, {"alt+left"});
  EXPECT_EQ(in.Position(), 0u);
  Press(in, {"alt+right"});
  EXPECT_EQ(in.Position(), 14u);
  Press(in, {"ctrl+w"});
  EXPECT_EQ(in.Value(), "");
}

TEST_F(TextInputTest, CharacterLimitCountsCharactersAndCutsPastes) {
  TextInput in;
  // The limit counts characters: "ñandúes" is cut to five characters, not five bytes.
  in.SetCharLimit(5);
  in.SetValue("ñandúes");
  EXPECT_EQ(in.Value(), "ñandú");
  in.Focus();
  // At the limit the typed x is refused, and two backspaces leave "ñan". Only "xy" of the pasted
  // "xyz" fits.
  Press(in, {T("x"), "backspace", "backspace", P("xyz")});
  EXPECT_EQ(in.Value(), "ñanxy");
  Press(in, {"home", T("q"), P("qq")});
  // At a full limit the typed q and the paste are both refused, and the cursor does not move from
  // 0.
  EXPECT_EQ(in.Value(), "ñanxy");
  EXPECT_EQ(in.Position(), 0u);
}

TEST_F(TextInputTest, LimitSetAfterTheValueStillCutsIt) {
  TextInput in;
  in.SetValue(std::string(300, 'a'));
  // Lowering the limit below the current length cuts the stored value, here from 300 to 256
  // characters.
  in.SetCharLimit(256);
  EXPECT_EQ(in.Value(), std::string(256, 'a'));
}

TEST_F(TextInputTest, BlurredInputIgnoresKeys) {
  TextInput in = Focused("abc");
  in.Blur();
  Press(in, {T("x"), "backspace", "home", P("y")});
  EXPECT_EQ(in.Value(), "abc");
  EXPECT_EQ(in.Position(), 3u);
  TextInput untouched;
  // An input that was never focused ignores typing as well.
  untouched.Update(term::RunesKey("x"));
  EXPECT_EQ(untouched.Value(), "");
}

TEST_F(TextInputTest, ViewDrawsCursorInReverseVideo) {
  // The view is the 2-cell prompt, 5 window cells and one more cell, which here holds the cursor
  // after abc. When blurred, the cursor cell is drawn as a plain space.
  TextInput in = Focused("abc", 5);
  std::string atEnd = "> abc";
  EXPECT_EQ(in.View(), atEnd.append(Rev).append(" ").append(Off).append("  "));
  Press(in, {"home"});
  std::string atStart = "> ";
  EXPECT_EQ(in.View(), atStart.append(Rev).append("a").append(Off).append("bc   "));
  in.Blur();
  EXPECT_EQ(in.View(), "> abc   ");
}

TEST_F(TextInputTest, NoColorProfileWritesNoEscapes) {
  testing::ProfileGuard plain{style::Profile::NoColor};
  TextInput in = Focused("abc", 5);
  // With NoColor, a | mark replaces the reverse-video cell.
  EXPECT_EQ(in.View(), "> abc|  ");
  in.Blur();
  EXPECT_EQ(in.View(), "> abc   ");
}

// A monochrome terminal with reverse video (a VT100) keeps the reverse cell.
TEST_F(TextInputTest, MonochromeTerminalKeepsTheReverseCursor) {
  // With the AttrReverse flag the reverse-video cell is kept under NoColor, so the view matches
  // the Ansi256 one.
  testing::ProfileGuard mono{style::Profile::NoColor, style::AttrBold | style::AttrReverse};
  TextInput in = Focused("abc", 5);
  std::string atEnd = "> abc";
  EXPECT_EQ(in.View(), atEnd.append(Rev).append(" ").append(Off).append("  "));
}

// Without reverse video a mark before the cursor's cell shows the insertion
// point; it takes a cell of the line, never widening it.
TEST_F(TextInputTest, WithoutReverseVideoAMarkShowsTheInsertionPoint) {
  // Bold without reverse gives the mark. In "a full window loses its last cell" the 6 cells hold
  // a, the mark and "bcde". At the end of a full window the mark takes the extra cell after
  // "fghij".
  testing::ProfileGuard plain{style::Profile::NoColor, style::AttrBold};

  struct Case {
    const char* name;
    std::string value;
    std::vector<Key> keys;
    std::string view;
    EchoMode echo = EchoMode::Normal;
  } cases[] = {
      {"at the end", "abc", {}, "> abc|  "},
      {"at the start", "abc", {"home"}, "> |abc  "},
      {"inside", "abc", {"home", "right"}, "> a|bc  "},
      {"a full window loses its last cell", "abcdefghij", {"home", "right"}, "> a|bcde"},
      {"at the end of a full window", "abcdefghij", {}, "> fghij|"},
      {"before a wide character", "a漢b", {"home", "right"}, "> a|漢b "},
      {"a password", "abc", {"home"}, "> |•••  ", EchoMode::Password},
  };

  for (const auto& c : cases) {
    TextInput in = Focused(c.value, 5);
    in.SetEchoMode(c.echo);
    in.SetEchoCharacter(U'•');
    Press(in, c.keys);
    EXPECT_EQ(in.View(), c.view) << c.name;
    EXPECT_EQ(text::StringWidth(in.View()), 2 + 5 + 1) << c.name;
  }

  TextInput placeholder;
  placeholder.SetWidth(5);
  placeholder.SetPlaceholder("AAAA-MM-DD");
  placeholder.Focus();
  // The focused placeholder is cut to 5 cells after the mark, which keeps the line at 2 + 5 + 1
  // cells.
  EXPECT_EQ(placeholder.View(), "> |AAAA-");
}

// The value keeps its tab; on screen it is one space, and the cursor after it
// sits one cell further.
TEST_F(TextInputTest, ATabInTheValueShowsAsASpace) {
  TextInput in = Focused("a\tb", 5);
  EXPECT_EQ(in.Value(), "a\tb");
  EXPECT_EQ(text::StripEscapes(in.View()), "> a b   ");
  Press(in, {"home", "right"});
  std::string onTab = "> a";
  // With the cursor on the tab, the reverse-video cell is the single space the tab is drawn as.
  EXPECT_EQ(in.View(), onTab.append(Rev).append(" ").append(Off).append("b   "));
}

TEST_F(TextInputTest, ViewScrollsSideways) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string view;
  } cases[] = {
      {"end of a long text", {}, "> fghij "},
      {"home shows the start", {"home"}, "> abcdef"},
      {"back to the end", {"home", "end"}, "> fghij "},
      {"left keeps the window", {"left", "left", "left"}, "> fghij "},
      {"walking left scrolls one at a time", {"home", "right", "end", "alt+b"}, "> abcdef"},
      {"deleting at the end scrolls back", {"backspace", "backspace"}, "> defgh "},
      {"ctrl+u fills from the start", {"left", "ctrl+u"}, "> j     "},
  };

  for (const auto& c : cases) {
    // In each case the 5-cell window is followed by one more cell. At the end of the text it is
    // the cursor cell; at home it shows f. After ctrl+u only j is left, so the window starts again
    // at the first character.
    TextInput in = Focused("abcdefghij", 5);
    Press(in, c.keys);
    EXPECT_EQ(text::StripEscapes(in.View()), c.view) << c.name;
  }
}

// Wherever the cursor is, the character under it is on screen in reverse
// video and the line keeps its width, also with wide characters.
TEST_F(TextInputTest, CursorAlwaysVisibleAndLineWidthFixed) {
  const std::u32string text = U"a漢bc字de😀fg漢字漢字hijk";
  for (int width : {1, 2, 3, 5, 8}) {
    TextInput in = Focused("a漢bc字de😀fg漢字漢字hijk", width);
    // Positions run from size() down to 0, so the position past the last character is checked too.
    // The expected cell is Rev followed directly by text[pos], or by a space at the end.
    for (std::size_t pos = text.size() + 1; pos-- > 0;) {
      in.SetPosition(pos);
      const std::string view = in.View();
      EXPECT_EQ(text::StringWidth(view), 2 + width + 1) << width << " " << pos;
      std::string under{Rev};
      text::AppendRune(under, pos < text.size() ? text[pos] : U' ');
      EXPECT_NE(view.find(under), std::string::npos) << width << " " << pos;
    }
  }
}

TEST_F(TextInputTest, PasswordShowsEchoCharacters) {
  // The six stars match the six characters of "sécret", not its seven bytes. The input is blurred
  // so no cursor cell appears, and Value stays unchanged.
  TextInput in = Focused("sécret", 10);
  in.SetEchoMode(EchoMode::Password);
  in.Blur();
  EXPECT_EQ(in.View(), "> ******     ");
  in.SetEchoCharacter(U'•');
  EXPECT_EQ(in.View(), "> ••••••     ");
  EXPECT_EQ(in.Value(), "sécret");
}

TEST_F(TextInputTest, PlaceholderShowsWhileEmpty) {
  TextInput in;
  in.SetWidth(12);
  in.SetPlaceholder("AAAA-MM-DD");
  // At width 12 the line is 15 cells. When focused, the cursor sits on the first placeholder
  // character. Typing hides the placeholder, and clearing the value at width 4 shows it again cut
  // to 5 cells.
  EXPECT_EQ(in.View(), "> AAAA-MM-DD   ");
  in.Focus();
  std::string focused = "> ";
  EXPECT_EQ(in.View(), focused.append(Rev).append("A").append(Off).append("AAA-MM-DD   "));
  Press(in, {T("2")});
  EXPECT_EQ(text::StripEscapes(in.View()), "> 2            ");
  in.SetWidth(4);
  in.SetValue("");
  EXPECT_EQ(text::StripEscapes(in.View()), "> AAAA-");
}

TEST_F(TextInputTest, ControlCharactersAndBadBytesDrawnAsReplacement) {
  TextInput in;
  in.SetWidth(7);
  in.SetValue("a\x1b[2Jb\xff");
  // The ESC and the 0xff byte are each drawn as U+FFFD, while Value keeps both. A control
  // character in the prompt is replaced the same way.
  EXPECT_EQ(in.View(), "> a\uFFFD[2Jb\uFFFD ");
  EXPECT_EQ(in.Value(), "a\x1b[2Jb\xff");
  in.SetPrompt("\x07> ");
  EXPECT_EQ(text::StripEscapes(in.View()).substr(0, 3), "\uFFFD");
}

TEST_F(TextInputTest, UntouchedInputIsOnePointer) {
  // An input that was never set is one pointer wide, is not focused, and has a default window of
  // 20 cells.
  EXPECT_EQ(sizeof(TextInput), sizeof(void*));
  const TextInput in;
  EXPECT_EQ(in.Value(), "");
  EXPECT_FALSE(in.Focused());
  EXPECT_EQ(text::StringWidth(in.View()), 2 + 20 + 1);
}

TEST_F(TextInputTest, CopiesAreIndependent) {
  TextInput a = Focused("abc");
  TextInput b = a;
  Press(b, {T("d")});
  EXPECT_EQ(a.Value(), "abc");
  EXPECT_EQ(b.Value(), "abcd");
  a = b;
  Press(b, {"backspace", "backspace"});
  EXPECT_EQ(a.Value(), "abcd");
  TextInput empty;
  // Assigning a default input replaces a's value with an empty one.
  a = empty;
  EXPECT_EQ(a.Value(), "");
}

}  // namespace
}  // namespace dravont::widgets
