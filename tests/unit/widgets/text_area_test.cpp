/*
 * Checks the multi-line TextArea widget by feeding it key messages through Press and asserting on
 * Value, Line, Column, CharCount and the rendered View. Most editing tests are EditCase tables run
 * by RunEditCases, which builds a fresh, unsized, focused area for each case. View tests build a
 * sized area with Focused and split the escape-free view into rows with Rows. The fixture's
 * ProfileGuard pins Ansi256 for each test and restores the previous profile afterwards. Tests that
 * need plain output add a local NoColor guard, which is destroyed before the fixture member, so
 * the Ansi256 pin is restored last.
 */
#include "widgets/text_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

class TextAreaTest : public ::testing::Test {
 protected:
  // Built before each test body and destroyed after it, so every expected escape sequence below
  // assumes Ansi256 whatever terminal runs the tests.
  testing::ProfileGuard profile{style::Profile::Ansi256};

  // Size is set before the value and Focus comes last, so a test starts with the cursor where
  // SetValue leaves it, at the end of the text: ScrollKeepsTheCursorVisible first sees l7 to l9.
  static TextArea Focused(std::string_view value, int width = 80, int height = 10) {
    TextArea area;
    area.SetWidth(width);
    area.SetHeight(height);
    area.SetValue(value);
    area.Focus();
    return area;
  }

  // The view without escapes, one entry per row.
  static std::vector<std::string> Rows(const TextArea& area) {
    std::vector<std::string> rows;
    // Escapes are stripped first, so rows can be compared as plain text and measured in cells
    // without colour or reverse-video codes.
    const std::string plain = text::StripEscapes(area.View());
    std::size_t start = 0;
    for (std::size_t nl; (nl = plain.find('\n', start)) != std::string::npos; start = nl + 1) {
      rows.push_back(plain.substr(start, nl - start));
    }
    // The text after the last newline is the final row; the view has no trailing newline, so for
    // "A\nB" the loop pushes A and this line pushes B.
    rows.push_back(plain.substr(start));
    return rows;
  }
};

// One row of an edit table: start goes to SetValue, keys are pressed in order, and value, line and
// col are the expected Value, zero-based Line and Column after the last key; name only labels
// failures.
struct EditCase {
  const char* name;
  std::string start;
  std::vector<Key> keys;
  std::string value;
  std::size_t line;
  std::size_t col;
};

// Column counts characters, not bytes: in "typing and enter" the cursor ends at column 1 after ñ,
// although ñ takes two bytes. Keys such as left count back from the end of the text because
// SetValue leaves the cursor there.
void RunEditCases(const std::vector<EditCase>& cases) {
  for (const auto& c : cases) {
    TextArea area;
    area.SetValue(c.start);
    // A blurred area ignores every key, as BlurredTextAreaIgnoresKeys shows, so focusing is
    // required before Press.
    area.Focus();
    Press(area, c.keys);
    EXPECT_EQ(area.Value(), c.value) << c.name;
    EXPECT_EQ(area.Line(), c.line) << c.name;
    EXPECT_EQ(area.Column(), c.col) << c.name;
  }
}

TEST_F(TextAreaTest, InsertingAndSplittingLines) {
  RunEditCases({
      {"typing and enter", "", {T("ab"), "enter", T("ñ")}, "ab\nñ", 1, 1},
      {"enter splits at the cursor", "abcd", {"left", "left", "enter"}, "ab\ncd", 1, 0},
      {"typed control characters dropped", "", {T("a\r\nb\x1b")}, "ab", 0, 2},
      {"alt with a letter inserts nothing", "ab", {Alt("x")}, "ab", 0, 2},
      {"ctrl+v pastes nothing", "ab", {"ctrl+v"}, "ab", 0, 2},
      {"paste splits lines at CR and LF",
       "AB",
       {"left", P("one\r\ntwo\tx\x07")},
       "Aone\n\ntwo    xB",
       2,
       8},
      {"a pasted key name is text", "", {P("enter")}, "enter", 0, 5},
  });
}

// Undecodable bytes that an edit brings side by side read as the character
// they now spell; a control character spelled so is dropped like a typed one.
// The cursor stays within the line, and the value is what SetValue keeps.
TEST_F(TextAreaTest, UndecodableBytesBroughtTogether) {
  // Line and column count characters of the final value, so a joined pair of bytes counts as one
  // column. In "dropping joins again" a dropped joined control brings further bytes together, and
  // only z is left.
  RunEditCases({
      {"deleting between", "\xc3x\xb1", {"left", "backspace"}, "ñ", 0, 1},
      {"paste next to a byte", "\xc3", {P("\x01\xb1")}, "ñ", 0, 1},
      {"joined control", "\x8a", {"home", P("\xc2")}, "", 0, 0},
      {"dropping joins again", "", {P("\xc2\xc2\x80\x80z")}, "z", 0, 1},
      {"middle line of a paste", "", {P("a\n\xc2\xc2\x9f\x98\x80\nb")}, "a\n\x80\nb", 2, 1},
  });
}

TEST_F(TextAreaTest, CursorMoves) {
  RunEditCases({
      {"right wraps to the next line", "ab\ncd", {"ctrl+home", "end", "right"}, "ab\ncd", 1, 0},
      {"left wraps to the previous line", "ab\ncd", {"home", "ctrl+b"}, "ab\ncd", 0, 2},
      {"ctrl+f at the very end stays", "ab", {"ctrl+f"}, "ab", 0, 2},
      {"home and end", "abc", {"home", T("<"), "end", T(">")}, "<abc>", 0, 5},
      {"ctrl+a and ctrl+e", "abc", {"ctrl+a", T("<"), "ctrl+e", T(">")}, "<abc>", 0, 5},
      {"ctrl+home and ctrl+end", "ab\ncd", {"ctrl+home", T("<"), "ctrl+end"}, "<ab\ncd", 1, 2},
      {"alt+< and alt+>", "ab\ncd", {Alt("<"), T("<"), Alt(">"), T(">")}, "<ab\ncd>", 1, 3},
      {"up keeps the column",
       "abcdef\nxy\nabcdef",
       {"left", "up", "up"},
       "abcdef\nxy\nabcdef",
       0,
       5},
      {"ctrl+p and ctrl+n", "abc\nde", {"ctrl+p", "ctrl+n"}, "abc\nde", 1, 2},
      {"up on the first line stays", "abc", {"home", "up"}, "abc", 0, 0},
      {"down on the last line stays", "abc", {"left", "down"}, "abc", 0, 2},
      {"word right crosses lines",
       "foo\n  bar baz",
       {"ctrl+home", "alt+f", "alt+right"},
       "foo\n  bar baz",
       1,
       5},
      {"word left crosses lines",
       "foo\n  bar baz",
       {"alt+b", "alt+left", "alt+b"},
       "foo\n  bar baz",
       0,
       0},
  });
}

TEST_F(TextAreaTest, DeletingJoinsLinesAtTheEdges) {
  // At a line start or line end, ctrl+u, ctrl+k, ctrl+w and alt+delete join lines just as
  // backspace and delete do. Inside a line they kill text: from (1,6) in "hello world", ctrl+u
  // removes "hello " and leaves the cursor at column 0. Alt+backspace from the end of "foo bar  "
  // removes the trailing spaces and "bar".
  RunEditCases({
      {"backspace", "abc", {"backspace"}, "ab", 0, 2},
      {"backspace at line start joins", "ab\ncd", {"home", "backspace"}, "abcd", 0, 2},
      {"ctrl+h at text start does nothing", "ab", {"home", "ctrl+h"}, "ab", 0, 0},
      {"delete", "abc", {"home", "delete"}, "bc", 0, 0},
      {"ctrl+d at line end joins", "ab\ncd", {"ctrl+home", "end", "ctrl+d"}, "abcd", 0, 2},
      {"delete at text end does nothing", "ab", {"delete"}, "ab", 0, 2},
      {"ctrl+u deletes to line start", "x\nhello world", {"alt+b", "ctrl+u"}, "x\nworld", 1, 0},
      {"ctrl+u at line start joins", "ab\ncd", {"home", "ctrl+u"}, "abcd", 0, 2},
      {"ctrl+k deletes to line end",
       "hello world\nx",
       {"ctrl+home", "alt+f", "ctrl+k"},
       "hello\nx",
       0,
       5},
      {"ctrl+k at line end joins", "ab\ncd", {"ctrl+home", "end", "ctrl+k"}, "abcd", 0, 2},
      {"alt+backspace deletes the word before", "foo bar  ", {"alt+backspace"}, "foo ", 0, 4},
      {"ctrl+w at line start joins", "ab\ncd", {"home", "ctrl+w"}, "abcd", 0, 2},
      {"alt+d deletes the word after", "foo bar baz", {"home", "alt+f", "alt+d"}, "foo baz", 0, 3},
      {"alt+delete at line end joins", "ab\ncd", {"ctrl+home", "end", "alt+delete"}, "abcd", 0, 2},
  });
}

TEST_F(TextAreaTest, CaseChangesAndTranspose) {
  RunEditCases({
      {"capitalize", "hello WORLD", {"home", "alt+c"}, "Hello WORLD", 0, 5},
      {"lower", "hello WORLD", {"home", "alt+f", "alt+l"}, "hello world", 0, 11},
      {"upper in Unicode", "un ñandú", {"home", "alt+f", "alt+u"}, "un ÑANDÚ", 0, 8},
      {"case change reaches the next line",
       "a\n  élan",
       {"ctrl+home", "end", "alt+c"},
       "a\n  Élan",
       1,
       6},
      {"case change at the text end", "ab ", {"alt+u"}, "ab ", 0, 3},
      {"transpose swaps around the cursor", "abcd", {"left", "left", "ctrl+t"}, "acbd", 0, 3},
      {"transpose at line end swaps the last two",
       "abcd\nx",
       {"ctrl+home", "end", "ctrl+t"},
       "abdc\nx",
       0,
       4},
      {"transpose at line start does nothing", "abcd", {"home", "ctrl+t"}, "abcd", 0, 0},
      {"transpose of one character does nothing", "a", {"ctrl+t"}, "a", 0, 1},
  });
}

TEST_F(TextAreaTest, SetValueSplitsLinesAndCleansText) {
  TextArea area;
  area.SetValue("a\r\nb\tc\x01\x7f\u0085d");
  EXPECT_EQ(area.Value(), "a\n\nb    cd");
  EXPECT_EQ(area.LineCount(), 3u);
  EXPECT_EQ(area.Line(), 2u);
  EXPECT_EQ(area.Column(), 7u);
}

TEST_F(TextAreaTest, KeepsAtMostTenThousandLines) {
  std::string text;
  // 10005 pairs of "x\n" would make 10006 lines, so SetValue has to cut the text to MaxLines.
  for (int i = 0; i < 10005; ++i) {
    text += "x\n";
  }
  TextArea area;
  area.SetValue(text);
  EXPECT_EQ(area.LineCount(), TextArea::MaxLines);
  area.Focus();
  // The paste would add three lines to a full text; the count stays at MaxLines, and the tail
  // check shows only "1" and "2" of it are kept.
  Press(area, {"backspace", "backspace", "backspace", P("1\n2\n3\n4")});
  EXPECT_EQ(area.LineCount(), TextArea::MaxLines);
  EXPECT_EQ(area.Value().substr(area.Value().size() - 6), "\nx\n1\n2");
}

TEST_F(TextAreaTest, EnterStopsAtNinetyNineLines) {
  // 97 newlines make 98 empty lines. The first Enter reaches 99 lines. Later Enters are refused,
  // so the typed "a" stays on the last line at column 1.
  TextArea area = Focused(std::string(97, '\n'));
  ASSERT_EQ(area.LineCount(), 98u);
  Press(area, {"enter"});
  EXPECT_EQ(area.LineCount(), 99u);
  Press(area, {"enter", T("a"), "enter"});
  EXPECT_EQ(area.LineCount(), 99u);
  EXPECT_EQ(area.Column(), 1u);
  // A paste follows the text's own limit, not the Enter key's.
  Press(area, {P("b\nc")});
  EXPECT_EQ(area.LineCount(), 100u);
}

TEST_F(TextAreaTest, BlurredTextAreaIgnoresKeys) {
  // The five keys are ignored, so the cursor stays at column 3, where SetValue put it.
  TextArea area = Focused("abc");
  area.Blur();
  Press(area, {T("x"), "enter", "backspace", P("y"), "ctrl+home"});
  EXPECT_EQ(area.Value(), "abc");
  EXPECT_EQ(area.Column(), 3u);
}

TEST_F(TextAreaTest, FocusedAndBlurredLooks) {
  // Width 8 gives each row the 2-cell bar and space and 6 content cells. At the end, "ab" is
  // followed by a reverse-video cursor cell and 3 padding cells. Blurred text is drawn dim, and
  // the NoColor guard removes every escape.
  TextArea area = Focused("ab", 8, 2);
  EXPECT_EQ(area.View(), "┃ ab\x1b[7m \x1b[0m   \n┃       ");
  Press(area, {"home"});
  EXPECT_EQ(area.View(), "┃ \x1b[7ma\x1b[0mb    \n┃       ");
  area.Blur();
  EXPECT_EQ(area.View(), "┃ \x1b[2mab\x1b[0m    \n┃       ");
  testing::ProfileGuard plain{style::Profile::NoColor};
  EXPECT_EQ(area.View(), "┃ ab    \n┃       ");
}

// Without reverse video the insertion point is a mark in the row; a full row
// gives up its last cell for it, so every row keeps its width.
TEST_F(TextAreaTest, WithoutReverseVideoAMarkShowsTheInsertionPoint) {
  // In "in a full row" the 6 content cells hold the mark and "abcde", so f is not drawn; the next
  // row shows "gh". Down from (0,0) moves to the second visual row, and the mark is drawn before
  // g.
  testing::ProfileGuard plain{style::Profile::NoColor};

  struct Case {
    const char* name;
    std::string value;
    std::vector<Key> keys;
    std::string view;
  } cases[] = {
      {"at the end", "ab", {}, "┃ ab|   \n┃       "},
      {"at the start", "ab", {"home"}, "┃ |ab   \n┃       "},
      {"in a full row", "abcdefgh", {"ctrl+home"}, "┃ |abcde\n┃ gh    "},
      {"on the second row", "abcdefgh", {"ctrl+home", "down"}, "┃ abcdef\n┃ |gh   "},
  };

  for (const auto& c : cases) {
    TextArea area = Focused(c.value, 8, 2);
    Press(area, c.keys);
    EXPECT_EQ(area.View(), c.view) << c.name;
  }
}

TEST_F(TextAreaTest, LongLinesWrapSoftly) {
  // Width 6 leaves rows of 4 cells. "abcd" fills its row, so the cursor after it goes to the
  // second row. "a漢" takes 3 cells and 字 needs 2, so 字 starts the next row and one padding cell
  // fills the gap.
  struct Case {
    const char* name;
    std::string value;
    std::vector<std::string> rows;
  } cases[] = {
      {"wraps by cells", "abcdefghij", {"┃ abcd", "┃ efgh", "┃ ij  ", "┃     "}},
      {"a full row leaves room for the cursor", "abcd", {"┃ abcd", "┃     ", "┃     ", "┃     "}},
      {"wide characters never split", "a漢字b", {"┃ a漢 ", "┃ 字b ", "┃     ", "┃     "}},
      {"bad bytes drawn as replacement", "a\xff", {"┃ a\uFFFD  ", "┃     ", "┃     ", "┃     "}},
  };

  for (const auto& c : cases) {
    const TextArea area = Focused(c.value, 6, 4);
    EXPECT_EQ(Rows(area), c.rows) << c.name;
    // The 0xff byte is drawn as U+FFFD but Value still holds the raw byte.
    EXPECT_EQ(area.Value(), c.value) << c.name;
  }
}

TEST_F(TextAreaTest, UpAndDownMoveByVisualRows) {
  TextArea area = Focused("abcdefghij\nxy", 6, 4);  // rows of 4 cells
  Press(area, {"up", "end", "left"});
  EXPECT_EQ(area.Column(), 9u);
  // Up from (1,2) lands on the row "ij", and end then left gives column 9, which is offset 1 in
  // that row. Each further up keeps offset 1: column 5 in "efgh", then column 1 in "abcd". The
  // three downs walk back through 5 and 9 to (1,1).
  const std::vector<std::size_t> cols{5, 1};
  for (std::size_t col : cols) {
    Press(area, {"up"});
    EXPECT_EQ(area.Column(), col);
  }
  Press(area, {"down", "down", "down"});
  EXPECT_EQ(area.Line(), 1u);
  EXPECT_EQ(area.Column(), 1u);
}

TEST_F(TextAreaTest, ScrollKeepsTheCursorVisible) {
  std::string text;
  for (int i = 0; i < 10; ++i) {
    text += "l" + std::to_string(i) + (i < 9 ? "\n" : "");
  }
  TextArea area = Focused(text, 6, 3);
  EXPECT_EQ(Rows(area), (std::vector<std::string>{"┃ l7  ", "┃ l8  ", "┃ l9  "}));
  Press(area, {"ctrl+home"});
  EXPECT_EQ(Rows(area), (std::vector<std::string>{"┃ l0  ", "┃ l1  ", "┃ l2  "}));
  Press(area, {"down", "down", "down"});
  EXPECT_EQ(Rows(area), (std::vector<std::string>{"┃ l1  ", "┃ l2  ", "┃ l3  "}));
  Press(area, {"up"});
  EXPECT_EQ(Rows(area), (std::vector<std::string>{"┃ l1  ", "┃ l2  ", "┃ l3  "}));
  Press(area, {"end", T("abcdef")});  // line 2 now wraps to three rows
  EXPECT_EQ(Rows(area), (std::vector<std::string>{"┃ l2ab", "┃ cdef", "┃     "}));
}

TEST_F(TextAreaTest, ViewIsAlwaysHeightByWidth) {
  const std::string texts[] = {
      "",
      std::string(500, 'x'),
      "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字",
      "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl",
      "😀x😀x😀x😀\n\tt\n\xff\xfe",
  };
  // Each text is checked at each width, focused and blurred. This covers 500 x's, wide characters
  // at width 4 (2 prompt cells and 2 content cells), emoji, a tab and undecodable bytes; every
  // case must give 5 rows of exactly width cells.
  for (const auto& t : texts) {
    for (int width : {4, 7, 20, 80}) {
      TextArea area = Focused(t, width, 5);
      for (bool focused : {true, false}) {
        focused ? area.Focus() : area.Blur();
        const auto rows = Rows(area);
        ASSERT_EQ(rows.size(), 5u) << t << " " << width;
        for (const auto& row : rows) {
          EXPECT_EQ(text::StringWidth(row), width) << row;
        }
      }
      area.Focus();
      Press(area, {"ctrl+home"});
    }
  }
}

TEST_F(TextAreaTest, LineNumbersTakeTheirOwnColumn) {
  TextArea area = Focused("ab\ncdefghijklmnopq", 12, 3);
  Press(area, {"ctrl+home"});
  area.Blur();
  area.SetShowLineNumbers(true);
  EXPECT_EQ(Rows(area), (std::vector<std::string>{"┃   1 ab    ", "┃   2 cdefgh", "┃     ijklmn"}));
}

TEST_F(TextAreaTest, UntouchedTextAreaIsOnePointer) {
  // An area that was never set holds a single pointer. Its defaults still render 10 rows, the
  // first 80 cells wide, without SetWidth or SetHeight.
  EXPECT_EQ(sizeof(TextArea), sizeof(void*));
  const TextArea area;
  EXPECT_EQ(area.Value(), "");
  EXPECT_EQ(area.LineCount(), 1u);
  const auto rows = Rows(area);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(text::StringWidth(rows[0]), 80);
}

TEST_F(TextAreaTest, CopiesAreIndependent) {
  TextArea a = Focused("abc");
  TextArea b = a;
  Press(b, {"enter"});
  EXPECT_EQ(a.Value(), "abc");
  EXPECT_EQ(b.Value(), "abc\n");
  // After assignment, editing b must not reach a, so assignment copies state and does not share
  // it.
  a = b;
  Press(b, {"backspace"});
  EXPECT_EQ(a.Value(), "abc\n");
}

// The form validates the text's length after every key from the count the
// text area keeps, so the count must follow every kind of edit exactly.
TEST_F(TextAreaTest, CharCountFollowsEveryEdit) {
  // Each case compares CharCount with CountRunes of Value at the start and after every single key.
  // In the last case 98 newlines make 99 lines, both Enters are refused, and z is typed.
  const struct {
    const char* What;
    std::string Start;
    std::vector<Key> Keys;
  } cases[] = {
      {"typing wide and multi-byte characters", "a", {T("ñ漢😀"), T("x")}},
      {"enter and backspace across lines", "uno\ndos", {"home", "backspace", "enter", "enter"}},
      {"delete joins the next line", "uno\ndos\ntres", {"ctrl+home", "end", "delete", "delete"}},
      {"paste of several lines, tabs and CR", "ab", {"left", P("x\ty\r\nz\n\nw")}},
      {"kill to line end and start",
       "hola mundo\nadiós",
       {"ctrl+home", "right", "ctrl+k", "down", "end", "ctrl+u"}},
      {"word deletes", "uno dos tres", {"alt+backspace", "ctrl+w", "home", "alt+d"}},
      {"case changes and transpose", "ñandú ágil", {"ctrl+home", "alt+u", "alt+l", "ctrl+t"}},
      {"enter refused at the line limit", std::string(98, '\n'), {"enter", "enter", T("z")}},
  };

  for (const auto& c : cases) {
    TextArea a = Focused(c.Start);
    EXPECT_EQ(a.CharCount(), text::CountRunes(a.Value())) << c.What << " (start)";
    for (const Key& k : c.Keys) {
      a.Update(k.Msg);
      EXPECT_EQ(a.CharCount(), text::CountRunes(a.Value())) << c.What;
    }
    // The target already holds text, so the check shows CopyValueTo replaces the contents rather
    // than appending to them.
    std::string copy = "old text with its own storage";
    a.CopyValueTo(copy);
    EXPECT_EQ(copy, a.Value()) << c.What;
  }
  // A default area has an empty value, so its count must be zero.
  EXPECT_EQ(TextArea().CharCount(), 0u);
}

}  // namespace
}  // namespace dravont::widgets
