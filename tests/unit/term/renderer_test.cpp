/*
 * Drives the renderer against the emulated screen from VtermScreen and checks what the screen
 * shows after each frame, along with some properties of the bytes themselves. The fixture leaves a
 * shell line above the cursor; draw renders a view at the screen's current size and writes the
 * returned bytes, so successive draw calls exercise the diff against the previous frame. Repaint,
 * Release and Reset are called in the order a caller would use them around a screen wipe or an
 * external program.
 */
#include "term/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "vterm_screen.h"

namespace dravont::term {
namespace {

using e2e::VtermScreen;

// A terminal with a shell prompt above the cursor, where the frame begins.
class RendererTest : public ::testing::Test {
 protected:
  // Six rows by ten columns, with the prompt on row 0 and the cursor at the start of row 1, where
  // the first frame must begin.
  RendererTest() : screen_(6, 10) { screen_.Write("$ dravont\r\n"); }

  // Draws `view` and returns the bytes written.
  std::string draw(std::string_view view) {
    // Render takes columns before rows and returns only the bytes that turn the previous frame
    // into this one, so they must reach the screen for the next diff to match what is shown.
    const std::string bytes = renderer_.Render(view, screen_.Cols(), screen_.Rows());
    screen_.Write(bytes);
    return bytes;
  }

  VtermScreen screen_;
  Renderer renderer_;
};

// The whole first frame is wrapped in the eight-byte synchronized-update marks, and afterwards the
// cursor sits at column 0 of the frame's first line, not below its last line.
TEST_F(RendererTest, FirstFrameStartsAtTheCursorAndLeavesItOnTheFirstLine) {
  const std::string bytes = draw("uno\ndos\ntres\n");
  EXPECT_EQ(screen_.Text(), "$ dravont\nuno\ndos\ntres");
  EXPECT_EQ(screen_.CursorRow(), 1);
  EXPECT_EQ(screen_.CursorCol(), 0);
  EXPECT_EQ(bytes.substr(0, 8), "\x1b[?2026h");
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "\x1b[?2026l");
}

// Only row 2 changed, so the bytes hold DOS and neither unchanged neighbour.
TEST_F(RendererTest, OnlyTheChangedLineIsRewritten) {
  draw("uno\ndos\ntres\n");
  const std::string bytes = draw("uno\nDOS\ntres\n");
  EXPECT_EQ(screen_.Text(), "$ dravont\nuno\nDOS\ntres");
  EXPECT_NE(bytes.find("DOS"), std::string::npos);
  EXPECT_EQ(bytes.find("uno"), std::string::npos);
  EXPECT_EQ(bytes.find("tres"), std::string::npos);
  EXPECT_EQ(screen_.CursorRow(), 1);
}

// Text that is not UTF-8 reaches the terminal byte for byte, and a line
// that changes around such bytes is still diffed against them.
TEST_F(RendererTest, BytesThatAreNotUtf8PassThrough) {
  // Each byte's count in the output equals its count in the input, so nothing is replaced or
  // dropped; repeating the frame writes nothing, and changing only the last character resends
  // neither the invalid bytes nor anything before them.
  for (const std::string bad : {"\xff", "\xfe\xff", "\xc3", "\xff\xff\xff\xff\xff"}) {
    Renderer renderer;
    const std::string first = renderer.Render("a" + bad + "b\n", 10, 6);
    for (const char byte : bad) {
      EXPECT_EQ(std::count(first.begin(), first.end(), byte),
                std::count(bad.begin(), bad.end(), byte));
    }
    EXPECT_EQ(renderer.Render("a" + bad + "b\n", 10, 6), "");
    const std::string next = renderer.Render("a" + bad + "c\n", 10, 6);
    EXPECT_NE(next.find('c'), std::string::npos);
    EXPECT_EQ(next.find(bad.front()), std::string::npos);
  }
}

TEST_F(RendererTest, SameFrameWritesNothing) {
  draw("uno\ndos\n");
  EXPECT_EQ(draw("uno\ndos\n"), "");
}

// Growing adds rows below the old ones, shrinking clears the rows no longer used so the text ends
// at x, and the cursor returns to row 1 each time.
TEST_F(RendererTest, GrowingAndShrinkingFrames) {
  draw("a\nb\n");
  draw("a\nb\nc\nd\n");
  EXPECT_EQ(screen_.Text(), "$ dravont\na\nb\nc\nd");
  EXPECT_EQ(screen_.CursorRow(), 1);
  draw("x\n");
  EXPECT_EQ(screen_.Text(), "$ dravont\nx");
  EXPECT_EQ(screen_.CursorRow(), 1);
  draw("x\ny\n");
  EXPECT_EQ(screen_.Text(), "$ dravont\nx\ny");
}

// The old tail cdefgh must be erased, not merely overwritten up to the new length.
TEST_F(RendererTest, ShorterLineLeavesNoTail) {
  draw("abcdefgh\n");
  draw("ab\n");
  EXPECT_EQ(screen_.Row(1), "ab");
}

TEST_F(RendererTest, FrameTallerThanTheTerminalShowsItsLastLines) {
  draw("1\n2\n3\n4\n5\n6\n7\n8\n");
  EXPECT_EQ(screen_.Text(), "3\n4\n5\n6\n7\n8");
  draw("1\n2\n3\n4\n5\n6\nsiete\n8\n");
  EXPECT_EQ(screen_.Text(), "3\n4\n5\n6\nsiete\n8");
  draw("1\n2\n3\n4\n5\n6\n7\n8\n9\n");
  EXPECT_EQ(screen_.Text(), "4\n5\n6\n7\n8\n9");
  EXPECT_EQ(screen_.CursorRow(), 0);
}

// A line as wide as the terminal would be joined with the next one by a
// terminal that re-wraps on a resize, so lines stop one cell short.
TEST_F(RendererTest, LinesAreCutOneCellShortOfTheWidth) {
  struct Case {
    const char* Line;
    const char* Shown;
  };

  // At 10 columns a line gets at most 9 cells: 日 is two cells, so after eight narrow cells it
  // would reach the tenth and is dropped, while after seven it fills cells 7 and 8; escapes take
  // no cells.
  const Case cases[] = {
      {"0123456789abc", "012345678"},
      {"01234567日", "01234567"},  // the wide character would reach the edge
      {"0123456日", "0123456日"},
      {"\x1b[1m0123456789abc\x1b[0m", "012345678"},
  };
  for (const auto& c : cases) {
    Renderer renderer;
    VtermScreen screen(3, 10);
    screen.Write(renderer.Render(std::string(c.Line) + "\nnext\n", 10, 3));
    EXPECT_EQ(screen.Row(0), c.Shown) << c.Line;
    EXPECT_EQ(screen.Row(1), "next") << c.Line;
  }
}

// The bold reverse style opened on the first line is never closed in the view, yet the second line
// must start plain.
TEST_F(RendererTest, StylesDoNotLeakPastTheirLine) {
  draw("\x1b[1;7mbold\nplain\n");
  EXPECT_TRUE(screen_.CellAt(1, 0).Bold);
  EXPECT_TRUE(screen_.CellAt(1, 0).Reverse);
  EXPECT_FALSE(screen_.CellAt(2, 0).Bold);
  EXPECT_FALSE(screen_.CellAt(2, 0).Reverse);
}

// Repaint makes the same view, which would otherwise write nothing, be rewritten in full on the
// rows the frame already had.
TEST_F(RendererTest, RepaintRewritesEveryLineInPlace) {
  draw("uno\ndos\n");
  screen_.Write("\x1b[2J");  // something else wiped the screen
  renderer_.Repaint();
  draw("uno\ndos\n");
  EXPECT_EQ(screen_.Row(1), "uno");
  EXPECT_EQ(screen_.Row(2), "dos");
}

// Release leaves the cursor at the start of the row below the frame, row 3 here; after Repaint the
// frame is drawn over its own rows again and the text written below it is cleared.
TEST_F(RendererTest, ReleaseParksTheCursorBelowAndRepaintComesBack) {
  draw("uno\ndos\n");
  screen_.Write(renderer_.Release());
  EXPECT_EQ(screen_.CursorRow(), 3);
  EXPECT_EQ(screen_.CursorCol(), 0);
  screen_.Write("tmp");  // an external program wrote on the line below
  screen_.Write("\r");
  renderer_.Repaint();
  draw("uno\nDOS\n");
  EXPECT_EQ(screen_.Text(), "$ dravont\nuno\nDOS");
}

// Unlike Repaint, Reset also forgets where the frame was, so the next draw starts a new frame at
// the cursor below the job message and the old copy stays above it.
TEST_F(RendererTest, ResetStartsANewFrameAtTheCursor) {
  draw("uno\n");
  screen_.Write(renderer_.Release());
  screen_.Write("[1]+ Stop\r\n");
  renderer_.Reset();
  draw("uno\n");
  EXPECT_EQ(screen_.Text(), "$ dravont\nuno\n[1]+ Stop\nuno");
}

// After shrinking to 5 columns each line is cut to 4 cells, and nothing remains below the two
// lines.
TEST_F(RendererTest, ResizeRedrawsTheWholeFrame) {
  draw("0123456789\nsecond\n");
  screen_.Resize(6, 5);
  const std::string bytes = renderer_.Render("0123456789\nsecond\n", 5, 6);
  screen_.Write(bytes);
  EXPECT_EQ(screen_.Row(1), "0123");
  EXPECT_EQ(screen_.Row(2), "seco");
  EXPECT_EQ(screen_.Row(3), "");
}

// Each pair is passed as width, then height; zero, negative and one-cell sizes must still give
// output for a non-empty view, and an empty view must not fail either.
TEST(RendererSizeTest, TinyOrUnknownSizesDoNotFail) {
  const int sizes[][2] = {{0, 0}, {1, 1}, {-1, -1}, {1, 0}};
  for (const auto& size : sizes) {
    Renderer renderer;
    EXPECT_FALSE(renderer.Render("a\nb日\n", size[0], size[1]).empty());
    renderer.Render("", size[0], size[1]);
  }
}

}  // namespace
}  // namespace dravont::term
