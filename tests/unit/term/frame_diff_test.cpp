// The frame writer on a libvterm screen: text left before the form, clusters
// whose width terminals disagree on, resizes, and whether the cell diff, row
// shifts and repeats still leave exactly the view on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/renderer.h"
#include "text/width.h"
#include "vterm_screen.h"

namespace dravont::term {
namespace {

using e2e::VtermScreen;

// The rows a frame should leave: escapes gone, cut one cell short of the
// width, trailing blanks dropped, the last `rows` of them.
std::vector<std::string> expectedRows(const std::string& view, int cols, int rows) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < view.size()) {
    const std::size_t end = view.find('\n', start);
    std::string line = text::StripEscapes(
        text::TruncateToWidth(std::string_view(view).substr(start, end - start), cols - 1));
    line.erase(line.find_last_not_of(' ') + 1);
    out.push_back(line);
    start = end + 1;
  }
  if (out.size() > static_cast<std::size_t>(rows)) {
    out.erase(out.begin(), out.end() - rows);
  }
  return out;
}

// Rows `first`... of the screen, as many as `want` has.
std::vector<std::string> rowsFrom(const VtermScreen& screen, int first, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(screen.Row(first + static_cast<int>(i)));
  }
  return out;
}

TEST(FrameStartTest, TextLeftOnTheCursorsLineSurvives) {
  struct Case {
    const char* Before;  // what the shell wrote before the program
    int FrameRow;        // where the frame's first line must be
  };

  const Case cases[] = {
      {"$ dravont\r\nRellene: ", 2},   // text on the line: the frame starts below it
      {"$ dravont\r\n", 1},            // column 0: no blank line
      {"$ dravont\r\n0123456789", 2},  // a line as wide as the terminal, cursor past its edge
      {"1\r\n2\r\n3\r\n4\r\n5\r\nRellene: ", 5},  // at the bottom: the screen scrolls
  };
  for (const auto& c : cases) {
    VtermScreen screen(6, 10);
    screen.Write(c.Before);
    const std::string shellLine = screen.Row(screen.CursorRow());
    const int shellRow = screen.CursorRow() - (c.FrameRow == 5 ? 1 : 0);
    Renderer renderer;
    screen.Write(renderer.Render("uno\n", 10, 6));
    EXPECT_EQ(screen.Row(c.FrameRow), "uno") << c.Before;
    EXPECT_EQ(screen.CursorRow(), c.FrameRow) << c.Before;
    if (c.FrameRow != 1) {
      EXPECT_EQ(screen.Row(shellRow), shellLine) << c.Before;
    }
  }
}

TEST(FrameStartTest, DisputedClustersDoNotPushTheBorder) {
  // Emoji joined with ZWJ, with VS16, a flag and an enclosed number: the
  // frame counts every visible code point; terminals differ, so the cursor
  // is put back on the frame's column after each of them.
  const std::string clusters[] = {"👩‍💻", "🏳️‍🌈", "👨‍👩‍👧‍👦",
                                  "🇪🇸", "①"};
  for (const auto& cluster : clusters) {
    EXPECT_TRUE(text::DisputedWidth(cluster)) << cluster;
    const int cells = text::StringWidth(cluster);
    const std::string top = "+" + std::string(static_cast<std::size_t>(cells) + 2, '-') + "+";
    const std::string row = "| " + cluster + " |";
    VtermScreen screen(4, 30);
    Renderer renderer;
    const std::string bytes = renderer.Render(top + "\n" + row + "\n", 30, 4);
    screen.Write(bytes);
    const int border = cells + 3;
    EXPECT_EQ(screen.CellAt(0, border).Chars, "+") << cluster;
    EXPECT_EQ(screen.CellAt(1, border).Chars, "|") << cluster;
    EXPECT_NE(bytes.find(cluster + "\x1b[" + std::to_string(cells + 3) + "G"), std::string::npos)
        << cluster;

    // Without column moves or cell erasing, blanks and a return do the same.
    VtermScreen vt100(4, 30);
    Renderer plain(RendererOptions{false, false, false, false});
    const std::string plainBytes = plain.Render(top + "\n" + row + "\n", 30, 4);
    vt100.Write(plainBytes);
    EXPECT_EQ(vt100.CellAt(1, border).Chars, "|") << cluster;
    EXPECT_EQ(plainBytes.find('G'), std::string::npos) << cluster;
    EXPECT_EQ(plainBytes.find('X'), std::string::npos) << cluster;
  }
  for (const char* plain : {"a", "ñ", "─", "│", "▶", "日", "😀"}) {
    EXPECT_FALSE(text::DisputedWidth(plain)) << plain;
  }
}

// REP repeats the last code point the terminal took, so a run of clusters of
// several code points (a letter and its combining accent) must be written
// out, while a run of one code point may be repeated.
TEST(FrameStartTest, RepeatsOnlyClustersOfOneCodePoint) {
  struct Case {
    std::string Cluster;
    bool Repeated;
  };

  const Case cases[] = {{"e\u0301", false}, {"n\u0303", false}, {"─", true}, {"é", true}};
  for (const auto& c : cases) {
    std::string run;
    for (int i = 0; i < 8; ++i) {
      run += c.Cluster;
    }
    VtermScreen screen(3, 20);
    Renderer renderer;
    const std::string bytes = renderer.Render("[" + run + "]\n", 20, 3);
    screen.Write(bytes);
    EXPECT_EQ(bytes.find("b") != std::string::npos, c.Repeated) << c.Cluster;
    for (int col = 1; col <= 8; ++col) {
      EXPECT_EQ(screen.CellAt(0, col).Chars, c.Cluster) << c.Cluster << " " << col;
    }
    EXPECT_EQ(screen.CellAt(0, 9).Chars, "]") << c.Cluster;
  }
}

// A list window over `items` starting at `top`, the focused item marked and
// styled, between a fixed header and footer: what a form's frame looks like.
std::string listView(int top, int focus, int shown = 6) {
  std::string out = "\x1b[1;7m Titulo \x1b[0m\n  teclas: Tab\n";
  for (int i = top; i < top + shown; ++i) {
    const bool focused = i == focus;
    out += focused ? "\x1b[1;36m> " : "  ";
    out += "campo " + std::to_string(i) + " ";
    for (int j = 0; j < 30; ++j) {
      out += static_cast<char>('a' + (i * 7 + j * j * 3) % 26);  // a text of its own
    }
    out += "\x1b[0m\n";
    out += std::string(focused ? "\x1b[36m" : "\x1b[90m") + "  ╭────────────╮\x1b[0m\n";
  }
  out += "Campos " + std::to_string(top) + " de 99\n\x1b[7m[ Aceptar ]\x1b[0m\n";
  return out;
}

TEST(FrameDiffTest, EveryStepLeavesExactlyTheView) {
  const std::vector<std::string> steps = {
      listView(0, 0),    listView(0, 1),
      listView(1, 2),    listView(2, 3),
      listView(5, 6),    listView(4, 4),
      listView(0, 0),    listView(3, 4, 3),
      listView(3, 5, 5), "corto\n",
      listView(7, 9),    listView(7, 9) + "\x1b[31mError: 日本 ñ 👩‍💻 fin\x1b[0m\n",
  };
  // The last is a VT100: no column moves and no erasing of cells either.
  const RendererOptions options[] = {
      {true, true}, {false, true}, {true, false}, {false, false}, {false, false, false, false}};
  for (const auto& opts : options) {
    VtermScreen screen(20, 30);
    screen.Write("$ dravont\r\n");
    Renderer renderer(opts);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      screen.Write(renderer.Render(steps[i], 30, 20));
      const auto want = expectedRows(steps[i], 30, 19);
      EXPECT_EQ(rowsFrom(screen, 1, want.size() + 1),
                [&] {
                  auto rows = want;
                  rows.push_back("");  // nothing left below the frame
                  return rows;
                }())
          << "step " << i << " rep " << opts.Rep << " il/dl " << opts.InsertDeleteLine << " hpa "
          << opts.ColumnAddress;
      EXPECT_EQ(screen.Row(0), "$ dravont");
      EXPECT_EQ(screen.CursorRow(), 1);
    }
    EXPECT_TRUE(screen.CellAt(1, 1).Bold);
    EXPECT_FALSE(screen.CellAt(2, 3).Bold);
  }
}

TEST(FrameDiffTest, AKeyWritesFewBytes) {
  Renderer renderer;
  auto input = [](const std::string& value) {
    return listView(0, 1) + "  │ > " + value + "\x1b[7m \x1b[0m" +
           std::string(20 - value.size(), ' ') + "│\n";
  };
  renderer.Render(input("Alfonso"), 80, 24);
  const std::string typed = renderer.Render(input("Alfonsox"), 80, 24);
  EXPECT_LE(typed.size(), 40u) << typed;
  EXPECT_EQ(typed.find("\x1b[?2026h"), std::string::npos);  // one line needs no sync marks
  EXPECT_EQ(renderer.Render(input("Alfonsox"), 80, 24), "");

  const std::string moved = renderer.Render(listView(0, 2), 80, 24);
  EXPECT_EQ(moved.substr(0, 8), "\x1b[?2026h");
  EXPECT_EQ(moved.substr(moved.size() - 8), "\x1b[?2026l");
}

TEST(FrameDiffTest, AScrolledWindowShiftsRowsInsteadOfRedrawingThem) {
  Renderer shifting;
  Renderer redrawing(RendererOptions{true, false});
  std::string shifted;
  std::string redrawn;
  for (int top = 0; top < 4; ++top) {
    shifted = shifting.Render(listView(top * 2, top * 2 + 5, 8), 80, 24);
    redrawn = redrawing.Render(listView(top * 2, top * 2 + 5, 8), 80, 24);
  }
  EXPECT_NE(shifted.find("\x1b[4M"), std::string::npos) << shifted;  // two items, two rows each
  EXPECT_NE(shifted.find("\x1b[4L"), std::string::npos) << shifted;
  EXPECT_LT(shifted.size(), redrawn.size());
}

// Trying a row shift must not leave the writer believing rows exist below
// the frame when the redraw in place wins: the new rows need line feeds.
TEST(FrameDiffTest, AWindowThatScrollsWhileTheFrameGrowsAtTheBottomScrollsTheScreen) {
  auto view = [](int top, int extra) {
    std::string out = "cabecera\n";
    for (int i = top; i < top + 8; ++i) {
      out += "elemento " + std::to_string(i % 10) + " con el mismo texto largo en cada fila\n";
    }
    out += "fijo\nfijo\nfijo\nfijo\nfijo\n";  // unchanged rows between window and footer
    for (int i = 0; i < extra; ++i) {
      out += "pie " + std::to_string(i) + "\n";
    }
    return out;
  };
  VtermScreen screen(20, 60);
  for (int i = 0; i < 19; ++i) {
    screen.Write("shell\r\n");
  }
  Renderer renderer;
  screen.Write(renderer.Render(view(0, 0), 60, 20));
  for (int top = 1; top < 4; ++top) {
    const std::string next = view(top, top);
    screen.Write(renderer.Render(next, 60, 20));
    const auto want = expectedRows(next, 60, 20);
    EXPECT_EQ(rowsFrom(screen, 20 - static_cast<int>(want.size()), want.size()), want) << top;
  }
}

TEST(FrameDiffTest, RepeatedCharactersAreSentOnce) {
  const std::string border = "╭" + [] {
    std::string s;
    for (int i = 0; i < 40; ++i) {
      s += "─";
    }
    return s;
  }() + "╮\n";
  for (const bool rep : {true, false}) {
    VtermScreen screen(3, 60);
    Renderer renderer(RendererOptions{rep, true});
    const std::string bytes = renderer.Render(border, 60, 3);
    screen.Write(bytes);
    EXPECT_EQ(screen.Row(0), border.substr(0, border.size() - 1));
    EXPECT_EQ(bytes.find("\x1b[39b") != std::string::npos, rep);
  }
}

// Resizes on a terminal that does not re-wrap: the shell's lines above stay
// as they were and the frame is there once.
TEST(FrameResizeTest, ResizesLeaveOneCopyOfTheFrame) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Sizes;  // rows, cols
  };

  const Case cases[] = {
      {"narrower by one", {{24, 79}}},
      {"narrow and back", {{24, 30}, {24, 80}}},
      {"lower and back", {{12, 80}, {24, 80}}},
      {"everything", {{12, 30}, {30, 100}, {24, 79}, {24, 80}}},
  };
  for (const auto& c : cases) {
    VtermScreen screen(24, 80);
    screen.Write("uno\r\ndos\r\ntres\r\n");
    Renderer renderer;
    const std::string view = listView(0, 0, 4);  // 12 lines
    screen.Write(renderer.Render(view, 80, 24));
    for (const auto& [rows, cols] : c.Sizes) {
      screen.Resize(rows, cols);
      screen.Write(renderer.Render(view, cols, rows));
      const auto want = expectedRows(view, cols, rows);
      const int first = screen.CursorRow();
      EXPECT_EQ(rowsFrom(screen, first, want.size()), want) << c.Name << " " << rows << "x" << cols;
      const std::string above[] = {"uno", "dos", "tres"};
      for (int r = 0; r < first; ++r) {
        EXPECT_EQ(screen.Row(r), above[3 - first + r]) << c.Name;
      }
      EXPECT_EQ(screen.Text().find("Titulo"), screen.Text().rfind("Titulo")) << c.Name;
    }
  }
}

}  // namespace
}  // namespace dravont::term
