// The real program on a libvterm screen, which does not re-wrap lines: text
// the shell left before the form, resizes with shell lines above it, and
// emoji whose width terminals disagree on, each checked on the whole screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "text/width.h"

namespace dravont::e2e {
namespace {

const std::string Example = DRAVONT_SOURCE_DIR "/examples/alta.txt";

int count(const std::vector<std::string>& rows, const std::string& text) {
  int n = 0;
  for (const auto& row : rows) {
    n += row.find(text) != std::string::npos ? 1 : 0;
  }
  return n;
}

// Runs `script` in /bin/sh; its standard error is the terminal.
std::unique_ptr<PtySession> startShell(const std::string& script, int rows = 24, int cols = 80) {
  SpawnOptions opts;
  opts.Argv = {"/bin/sh", "-c", script};
  opts.Rows = rows;
  opts.Cols = cols;
  auto session = PtySession::Start(opts);
  EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
  auto s = std::move(session.value());
  EXPECT_TRUE(s->WaitFor("Cancelar (Esc)")) << s->ScreenText();
  return s;
}

TEST(FrameE2eTest, TextOnTheCursorsLineStaysAndTheFormStartsBelow) {
  const std::string form = "\"" DRAVONT_SOURCE_DIR "/examples/alta.txt\"";
  auto s = startShell("printf 'Rellene el formulario: ' >&2; exec " DRAVONT_BIN " " + form);
  EXPECT_EQ(s->Screen().Row(0), "Rellene el formulario:");
  EXPECT_EQ(s->Screen().Row(1).find("Formulario"), 2u);
  auto plain = startShell("echo linea >&2; exec " DRAVONT_BIN " " + form);
  EXPECT_EQ(plain->Screen().Row(0), "linea");
  EXPECT_EQ(plain->Screen().Row(1).find("Formulario"), 2u);
}

TEST(FrameE2eTest, ResizesLeaveTheShellLinesAndOneForm) {
  const std::vector<std::pair<int, int>> sizes = {{24, 79}, {24, 30}, {24, 80}, {12, 80},
                                                  {24, 80}, {10, 40}, {30, 100}};
  auto s = startShell("printf 'shell line %s\\n' 1 2 3 >&2; exec " DRAVONT_BIN " " + Example);
  for (const auto& [rows, cols] : sizes) {
    s->Resize(rows, cols);
    const int width = cols;
    ASSERT_TRUE(s->WaitUntil([&] {
      const auto lines = s->Screen().Lines();
      return count(lines, "Aceptar") == 1 &&
             std::all_of(lines.begin(), lines.end(),
                         [&](const std::string& row) { return text::StringWidth(row) < width; });
    })) << s->ScreenText();
    ASSERT_TRUE(s->WaitQuiet());
    const auto lines = s->Screen().Lines();
    EXPECT_LE(count(lines, "Formulario"), 1) << s->ScreenText();
    EXPECT_EQ(count(lines, "Aceptar (F2)"), 1) << s->ScreenText();
    // Shell lines still on screen are the last ones, in order, at the top.
    std::vector<std::string> shell;
    for (const auto& row : lines) {
      if (row.rfind("shell line ", 0) != 0) {
        break;
      }
      shell.push_back(row);
    }
    std::vector<std::string> want;
    for (int i = 4 - static_cast<int>(shell.size()); i <= 3; ++i) {
      want.push_back("shell line " + std::to_string(i));
    }
    EXPECT_EQ(shell, want) << s->ScreenText();
    EXPECT_EQ(count(lines, "shell line"), static_cast<int>(shell.size())) << s->ScreenText();
  }
  s->Send("\x1b");
  EXPECT_TRUE(s->WaitExit().has_value());
  EXPECT_EQ(s->Stdout(), "");
}

TEST(FrameE2eTest, EmojiSequencesKeepTheRightBorderInPlace) {
  // libvterm draws a joined sequence as every one of its code points; the
  // frame puts the cursor on its own column after each, so the border
  // stands under the corner whatever width the terminal chose.
  auto s = startShell(
      "printf 'v|Valor|texto||a👩‍💻b🏳️‍🌈c🇪🇸d①e\\n' | exec " DRAVONT_BIN);
  const auto& screen = s->Screen();
  for (int r = 1; r < screen.Rows(); ++r) {
    if (screen.Row(r).find("👩") == std::string::npos) {
      continue;
    }
    int corner = -1;
    for (int c = 0; c < screen.Cols(); ++c) {
      corner = screen.CellAt(r - 1, c).Chars == "╮" ? c : corner;
    }
    ASSERT_GT(corner, 0);
    EXPECT_EQ(screen.CellAt(r, corner).Chars, "│") << screen.Row(r);
    EXPECT_EQ(screen.CellAt(r + 1, corner).Chars, "╯");
    return;
  }
  FAIL() << s->ScreenText();
}

}  // namespace
}  // namespace dravont::e2e
