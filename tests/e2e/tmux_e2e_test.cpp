// The real program inside tmux, and inside GNU screen in a tmux pane: the
// terminals scripts run in, which re-wrap lines on a resize, push what leaves
// the top into a history, and disagree with the frame on the width of some
// emoji sequences. Each test has a tmux server of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/utf8.h"
#include "text/width.h"
#include "tmux_pane.h"

namespace dravont::e2e {
namespace {

namespace fs = std::filesystem;

const std::string Example = DRAVONT_SOURCE_DIR "/examples/alta.txt";
const std::string ShellLines = "printf 'shell line %s\\n' 1 2 3 4; ";

// Counts rows, not occurrences: a row holding the text twice adds 1.
int count(const std::vector<std::string>& rows, const std::string& text) {
  int n = 0;
  for (const auto& row : rows) {
    n += row.find(text) != std::string::npos ? 1 : 0;
  }
  return n;
}

class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole suite is skipped, not failed, on a machine without tmux.
    if (const std::string missing = TmuxPane::Missing(); !missing.empty()) {
      GTEST_SKIP() << "the tmux tier needs tmux: " << missing;
    }
    // The process id and the test name make the tmux socket names and the temporary directory
    // distinct across test processes run at once, e.g.
    // "dravont_4242_ResizesLeaveOneCopyOfTheForm".
    name_ = std::string("dravont_") + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name_) {
      // Every character other than a letter or digit becomes '_', since the name is used both as a
      // socket name and as a directory name.
      c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    dir_ = fs::temp_directory_path() / name_;
    fs::create_directories(dir_);
  }

  void TearDown() override { fs::remove_all(dir_); }

  // Writes the bytes unchanged, emoji included, and returns the full path for use in a shell
  // command line.
  std::string write(const std::string& file, const std::string& content) {
    const fs::path path = dir_ / file;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  std::string read(const std::string& file) {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The shell's lines still on screen, unchanged and in order, then one
  // copy of the form; the history holds shell lines only.
  static void expectOneForm(const TmuxPane& pane, const std::string& when) {
    const auto screen = pane.Screen();
    const auto history = pane.History();
    std::vector<std::string> shell;
    // Any history row that is not a shell line means part of the program's frame scrolled off the
    // top.
    for (const auto& row : history) {
      EXPECT_EQ(row.rfind("shell line ", 0), 0u) << when << ": the history gained «" << row << "»";
      shell.push_back(row);
    }
    // Shell lines still visible must come first on the screen, directly above the form.
    std::size_t r = 0;
    while (r < screen.size() && screen[r].rfind("shell line ", 0) == 0) {
      shell.push_back(screen[r++]);
    }
    std::vector<std::string> want;
    for (int i = 5 - static_cast<int>(shell.size()); i <= 4; ++i) {
      want.push_back("shell line " + std::to_string(i));
    }
    EXPECT_EQ(shell, want) << when;
    // Some row must follow the shell lines, or the form is gone from the screen.
    ASSERT_LT(r, screen.size()) << when;
    // The title may have been pushed off the screen; if it is shown, it must be exactly once, on
    // the first row after the shell lines.
    EXPECT_EQ(count(screen, "Formulario"),
              screen[r].find("Formulario") != std::string::npos ? 1 : 0)
        << when;
    EXPECT_EQ(count(screen, "Aceptar (F2)"), 1) << when;
    EXPECT_EQ(count(screen, "Campos "), 1) << when;
  }

  // Prefix of every tmux socket name the test uses.
  std::string name_;
  fs::path dir_;
};

TEST_F(TmuxTest, ResizesLeaveOneCopyOfTheForm) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Sizes;  // columns, rows
  };

  const Case cases[] = {
      {"narrower by one", {{79, 24}}},           {"narrower by one and back", {{79, 24}, {80, 24}}},
      {"lower and back", {{80, 12}, {80, 24}}},  {"narrower and back", {{60, 24}, {80, 24}}},
      {"taller and back", {{80, 40}, {80, 24}}},
  };
  // One server per case, all running at once: the tier stays fast.
  std::vector<std::unique_ptr<TmuxPane>> panes;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Each case gets its own socket name. exec makes the program replace the shell, so the pane
    // shows the program's own output.
    panes.push_back(std::make_unique<TmuxPane>(name_ + std::to_string(i), 80, 24,
                                               ShellLines + "exec " DRAVONT_BIN " " + Example));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(panes[i]->WaitFor("Aceptar")) << cases[i].Name;
    // Logging starts after the first drawing; ResizeAndWaitFor needs this log.
    panes[i]->LogOutput((dir_ / ("log" + std::to_string(i))).string());
    expectOneForm(*panes[i], std::string(cases[i].Name) + ", at first");
  }
  // Two rounds cover the longest list of sizes; a case with one size sits out the second round.
  for (std::size_t step = 0; step < 2; ++step) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      if (step >= cases[i].Sizes.size()) {
        continue;
      }
      const auto [cols, rows] = cases[i].Sizes[step];
      // The redraw after a resize ends its synchronized output.
      ASSERT_TRUE(panes[i]->ResizeAndWaitFor(cols, rows, "\x1b[?2026l")) << cases[i].Name;
      // Waits for a still screen with one "Aceptar" and with every row narrower than the new
      // width, so each row leaves at least its last column blank: at 79 columns, a row is at most
      // 78 cells wide.
      ASSERT_TRUE(panes[i]->WaitSettled([&](const std::vector<std::string>& screen) {
        return count(screen, "Aceptar") == 1 &&
               std::all_of(screen.begin(), screen.end(),
                           [&](const std::string& row) { return text::StringWidth(row) < cols; });
      })) << cases[i].Name;
      expectOneForm(*panes[i], std::string(cases[i].Name) + " at " + std::to_string(cols) + "x" +
                                   std::to_string(rows));
    }
  }
}

TEST_F(TmuxTest, TextBeforeTheFormStaysAndTheFormStartsBelow) {
  const std::string form = write("f.txt", "nombre|Nombre|texto||Ana\n");

  struct Case {
    const char* Before;
    const char* Top;  // the screen's first row
  };

  // The first text ends without a newline, leaving the cursor mid-row; the second ends with one.
  const Case cases[] = {
      {"printf 'Rellene el formulario: '; ", "Rellene el formulario:"},
      {"printf 'una linea\\n'; ", "una linea"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The pane lives for one loop pass, so its server is killed before the next case starts, and n
    // keeps the socket names apart.
    TmuxPane pane(name_ + std::to_string(n), 80, 24,
                  std::string(c.Before) + "exec " DRAVONT_BIN " " + form);
    ASSERT_TRUE(pane.WaitFor("Aceptar")) << c.Before;
    ++n;
    const auto screen = pane.Screen();
    ASSERT_GE(screen.size(), 2u);
    // Trailing blanks are trimmed by Screen, so the row equals the text without the space that
    // ends the prompt.
    EXPECT_EQ(screen[0], c.Top) << c.Before;
    // The title starts at byte 2 of the row right below the text, so the frame began on a fresh
    // row.
    EXPECT_EQ(screen[1].find("Formulario"), 2u) << c.Before;
    // tmux must not take the frame's first row for the rest of the text's
    // row, or a later resize would join them and draw over the text.
    const std::string joined = pane.Tmux({"capture-pane", "-p", "-J"});
    // -J joins wrapped rows, so the first joined line must still hold only the text.
    EXPECT_EQ(joined.substr(0, joined.find('\n')).find("Formulario"), std::string::npos)
        << c.Before;
  }
}

TEST_F(TmuxTest, EveryTermDrawsTheSameFormAndGivesTheSameAnswers) {
  // A text field with a default, a yes/no toggle and a select.
  const std::string form = write("f.txt",
                                 "nombre|Nombre|texto||Ana\n"
                                 "activo|Activo|toggle||No|Si\n"
                                 "rol|Rol|select||a=Admin, u=Usuario\n");
  const char* terms[] = {"xterm-256color", "xterm", "screen", "linux", "vt100"};
  std::vector<std::unique_ptr<TmuxPane>> panes;
  for (std::size_t i = 0; i < std::size(terms); ++i) {
    // No exec here: the program's stdout goes to a file, then the shell prints "fin" with the exit
    // status, and sleep keeps the pane open so that line can still be read.
    panes.push_back(std::make_unique<TmuxPane>(
        name_ + std::to_string(i), 80, 24,
        std::string("TERM=") + terms[i] + " " DRAVONT_BIN " " + form + " >" +
            (dir_ / ("out" + std::to_string(i))).string() + "; echo fin $?; exec sleep 600"));
  }
  std::vector<std::string> reference;
  for (std::size_t i = 0; i < std::size(terms); ++i) {
    const TmuxPane& pane = *panes[i];
    ASSERT_TRUE(pane.WaitFor("Aceptar")) << terms[i];
    // Types "x" after the default "Ana", giving "Anax"; Tab then moves to the toggle and Space
    // flips it.
    pane.Keys({"x"}, true);
    pane.Keys({"Tab", "Space"});
    ASSERT_TRUE(pane.WaitSettled([](const std::vector<std::string>& screen) {
      return count(screen, "Anax") == 1;
    })) << terms[i];
    const auto screen = pane.Screen();
    // The first terminal's screen becomes the reference, and every TERM must give the same rows
    // byte for byte.
    if (reference.empty()) {
      reference = screen;
    }
    EXPECT_EQ(screen, reference) << "under TERM=" << terms[i];
    // F2 submits the form.
    pane.Keys({"F2"});
  }
  for (std::size_t i = 0; i < std::size(terms); ++i) {
    ASSERT_TRUE(panes[i]->WaitFor("fin 0")) << terms[i];
    // The select keeps its first option, so rol is the key "a".
    EXPECT_EQ(read("out" + std::to_string(i)), "nombre=\"Anax\"\nactivo=\"Si\"\nrol=\"a\"\n")
        << terms[i];
  }
  // Rows with an upper-left corner and rows with a lower-right corner must be equal in number.
  EXPECT_EQ(count(reference, "╭"), count(reference, "╯"));
}

// tmux draws an emoji joined with ZWJ as wide as its first emoji; the frame
// counts every one, and puts the cursor back on its own column after it.
int tmuxWidth(std::string_view row) {
  int width = 0;
  while (!row.empty()) {
    int cells = 0;
    // NextCluster returns the byte length of the next grapheme cluster and writes its width to
    // `cells`.
    const std::size_t len = text::NextCluster(row, &cells);
    const std::string_view cluster = row.substr(0, len);
    if (cluster.find("\u200d") != std::string_view::npos) {
      // For a ZWJ sequence, only the first rune's width counts, so two emoji joined count as wide
      // as the first alone.
      cells = text::RuneWidth(text::DecodeRune(cluster).Rune);
    }
    width += cells;
    row.remove_prefix(len);
  }
  return width;
}

TEST_F(TmuxTest, JoinedEmojiDoNotPushTheRightBorder) {
  const std::string form =
      write("f.txt", "v|Valor|texto||a👩‍💻b👨‍👩‍👧c🧑‍🚀d\n");
  TmuxPane pane(name_, 80, 24, "exec " DRAVONT_BIN " " + form);
  ASSERT_TRUE(pane.WaitFor("Aceptar"));
  const auto screen = pane.Screen();
  // Starts at row 1 because the row above the value is needed too.
  for (std::size_t r = 1; r < screen.size(); ++r) {
    // The first row showing the value's first emoji is the value row; only that row is checked.
    if (screen[r].find("👩") == std::string::npos) {
      continue;
    }
    const std::string& top = screen[r - 1];
    const std::string& value = screen[r];
    const std::size_t corner = top.rfind("╮");
    const std::size_t border = value.rfind("│");
    ASSERT_NE(corner, std::string::npos);
    ASSERT_NE(border, std::string::npos);
    // Under tmux's way of counting, the right border of the value row must be in the same column
    // as the corner above it.
    EXPECT_EQ(tmuxWidth(value.substr(0, border)), tmuxWidth(top.substr(0, corner))) << value;
    return;
  }
  FAIL() << "no row shows the value";
}

TEST_F(TmuxTest, InsideGnuScreenANarrowerWindowLeavesOneForm) {
  // command -v is run by the shell; a nonzero status means no screen binary on PATH.
  if (::system("command -v screen >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "this test needs GNU screen, which is not installed";
  }

  const struct {
    const char* Name;
    std::vector<std::pair<int, int>> Sizes;
  } cases[] = {
      {"narrower by one", {{79, 24}}},
      {"lower and back", {{80, 12}, {80, 24}}},
  };

  // Without autodetach, screen ends with the tmux pane it runs in.
  const std::string config = write("screenrc", "autodetach off\n");
  int n = 0;
  for (const auto& c : cases) {
    // The same name is used for the tmux socket and for the screen session.
    const std::string session = name_ + std::to_string(n);
    TmuxPane pane(session, 80, 24,
                  "unset STY; exec screen -q -c " + config + " -S " + session + " sh -c \"" +
                      ShellLines + "exec " DRAVONT_BIN " " + Example + "\"");
    ++n;
    ASSERT_TRUE(pane.WaitFor("Aceptar")) << c.Name;
    for (const auto& [cols, rows] : c.Sizes) {
      pane.Resize(cols, rows);
      const int width = cols;
      // Only at the last size must the title and the last shell line be back.
      const bool last = cols == c.Sizes.back().first && rows == c.Sizes.back().second;
      // screen redraws its window itself: wait for the state the last size
      // must reach, or for any frame at the sizes between.
      pane.WaitSettled([&](const std::vector<std::string>& screen) {
        return count(screen, "Aceptar") == 1 &&
               (!last ||
                (count(screen, "Formulario") == 1 && count(screen, "shell line 4") == 1)) &&
               std::all_of(screen.begin(), screen.end(),
                           [&](const std::string& row) { return text::StringWidth(row) < width; });
      });
    }
    const auto screen = pane.Screen();
    EXPECT_EQ(count(screen, "Formulario"), 1) << c.Name;
    EXPECT_EQ(count(screen, "Aceptar (F2)"), 1) << c.Name;
    EXPECT_EQ(count(screen, "shell line 4"), 1) << c.Name;
  }
}

}  // namespace
}  // namespace dravont::e2e
