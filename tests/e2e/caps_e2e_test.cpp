// The real program on terminals of different kinds, told apart by TERM alone:
// what it writes follows the terminal's terminfo entry, monochrome terminals
// still show every state, terminals that cannot move the cursor get no escape
// sequence at all, and the text area fits 80 columns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "keys.h"
#include "text/utf8.h"

namespace dravont::e2e {
namespace {

namespace fs = std::filesystem;

const std::string Form =
    "nombre|Nombre|texto||Ana\n"
    "activo|Activo|toggle||\n";

// The parameters of every SGR sequence in `bytes`.
std::vector<int> sgrParams(std::string_view bytes) {
  std::vector<int> params;
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
       at = bytes.find("\x1b[", at + 2)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string_view::npos || bytes[end] != 'm') {
      continue;
    }
    const std::string_view body = bytes.substr(at + 2, end - at - 2);
    for (std::size_t i = 0; i <= body.size();) {
      const std::size_t semi = std::min(body.find(';', i), body.size());
      int n = 0;
      std::from_chars(body.data() + i, body.data() + semi, n);
      params.push_back(n);
      i = semi + 1;
    }
  }
  return params;
}

bool has(const std::vector<int>& params, int lo, int hi) {
  for (const int p : params) {
    if (p >= lo && p <= hi) {
      return true;
    }
  }
  return false;
}

// The cell where `text` starts on the screen, one character a cell.
std::optional<std::pair<int, int>> find(const VtermScreen& screen, std::string_view text) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = text::DecodeRune(text.substr(i)).Size;
    chars.emplace_back(text.substr(i, size));
    i += size;
  }
  for (int row = 0; row < screen.Rows(); ++row) {
    for (int col = 0; col + static_cast<int>(chars.size()) <= screen.Cols(); ++col) {
      bool match = true;
      for (std::size_t k = 0; k < chars.size() && match; ++k) {
        // An erased cell the frame writer skipped holds no character at all.
        const std::string& cell = screen.CellAt(row, col + static_cast<int>(k)).Chars;
        match = cell == chars[k] || (cell.empty() && chars[k] == " ");
      }
      if (match) {
        return std::pair{row, col};
      }
    }
  }
  return std::nullopt;
}

bool reversed(const VtermScreen& screen, std::pair<int, int> at, int cells) {
  for (int k = 0; k < cells; ++k) {
    if (!screen.CellAt(at.first, at.second + k).Reverse) {
      return false;
    }
  }
  return true;
}

class CapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dravont_caps_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }

  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& content) {
    const fs::path path = dir_ / "form.txt";
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Starts the program on `form` with TERM set to `term` ("" leaves it unset)
  // and no COLORTERM.
  std::unique_ptr<PtySession> start(const std::string& term, const std::string& form, int rows = 24,
                                    int cols = 80) {
    SpawnOptions opts;
    opts.Argv = {DRAVONT_BIN, write(form)};
    opts.Rows = rows;
    opts.Cols = cols;
    opts.Env = {{"TERM", term}, {"COLORTERM", ""}};
    auto session = PtySession::Start(opts);
    EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
    return std::move(session.value());
  }

  fs::path dir_;
};

TEST_F(CapsTest, WhatIsWrittenFollowsTheTerminfoEntry) {
  struct Case {
    const char* term;
    bool italic;
    bool bright;
    bool palette;  // 38;5;N and 48;5;N
  } cases[] = {
      {"screen", false, false, false},
      {"linux", false, false, false},
      {"xterm", true, false, false},
      {"screen-256color", false, false, true},
      {"alacritty", true, false, true},
      {"xterm-direct", true, false, true},
      {"nosuchterm-dravont", true, true, false},
  };

  for (const auto& c : cases) {
    auto s = start(c.term, Form);
    ASSERT_TRUE(s->WaitFor("Cancelar (Esc)")) << c.term << "\n" << s->ScreenText();
    s->Send(Esc);
    const auto status = s->WaitExit();
    ASSERT_TRUE(status.has_value()) << c.term;
    EXPECT_EQ(status->Code, 1) << c.term;
    const std::vector<int> params = sgrParams(s->Drawn());
    EXPECT_EQ(has(params, 3, 3), c.italic) << c.term;
    EXPECT_EQ(has(params, 90, 97) || has(params, 100, 107), c.bright) << c.term;
    EXPECT_EQ(has(params, 38, 38) && has(params, 48, 48), c.palette) << c.term;
  }
}

// A VT100 has bold, underline and reverse video but no colour: the cursor is a
// reverse cell and the toggle label in force is in reverse video.
TEST_F(CapsTest, Vt100ShowsTheCursorAndTheToggleInForce) {
  auto s = start("vt100", Form);
  ASSERT_TRUE(s->WaitFor("> Ana")) << s->ScreenText();
  const auto input = find(s->Screen(), "> Ana");
  ASSERT_TRUE(input.has_value());
  EXPECT_TRUE(s->Screen().CellAt(input->first, input->second + 5).Reverse);
  EXPECT_FALSE(reversed(s->Screen(), {input->first, input->second + 2}, 1));

  // The toggle starts off: its first label is the one in force.
  s->Send(Tab);
  ASSERT_TRUE(s->WaitUntil([&] {
    const auto off = find(s->Screen(), "No   /");
    return off && reversed(s->Screen(), *off, 2);
  })) << s->ScreenText();
  s->Send(" ");
  ASSERT_TRUE(s->WaitUntil([&] {
    const auto on = find(s->Screen(), "Sí");
    return on && reversed(s->Screen(), *on, 2);
  })) << s->ScreenText();
  const auto off = find(s->Screen(), "No   /");
  ASSERT_TRUE(off.has_value());
  EXPECT_FALSE(reversed(s->Screen(), *off, 2));
  for (const int p : sgrParams(s->Drawn())) {
    EXPECT_FALSE(p >= 30 && p <= 49) << p;  // no colour at all
  }
  s->Send(Esc);
  EXPECT_TRUE(s->WaitExit().has_value());
}

// Such terminals are asked line by line; end of input cancels.
TEST_F(CapsTest, TerminalsThatCannotMoveTheCursorGetNoEscapeSequence) {
  for (const char* term : {"dumb", "", "glasstty"}) {
    auto s = start(term, Form);
    ASSERT_TRUE(s->WaitFor("Respuesta:")) << term << "\n" << s->ScreenText();
    s->Send("\x04");
    const auto status = s->WaitExit();
    ASSERT_TRUE(status.has_value()) << term;
    EXPECT_EQ(status->Code, 1) << term;
    EXPECT_EQ(s->Drawn().find('\x1b'), std::string::npos) << term;
    EXPECT_EQ(s->Stdout(), "") << term;
  }
}

// At 80 columns the text area's frame is whole and a full row of typed text
// is on screen; narrowed, it follows.
TEST_F(CapsTest, TheTextAreaFitsEightyColumns) {
  auto s = start("xterm-256color", "notas|Notas|textarea||\n", 30, 80);
  ASSERT_TRUE(s->WaitFor("┃")) << s->ScreenText();
  const std::string typed(71, 'x');
  s->Send(typed);
  ASSERT_TRUE(s->WaitFor("┃ " + typed)) << s->ScreenText();
  const auto row = find(s->Screen(), "┃ " + typed);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(s->Screen().CellAt(row->first, 78).Chars, "│") << s->ScreenText();
  const auto corner = find(s->Screen(), "╮");
  ASSERT_TRUE(corner.has_value());
  EXPECT_EQ(corner->second, 78);

  s->Resize(30, 60);
  EXPECT_TRUE(s->WaitUntil([&] {
    const auto top = find(s->Screen(), "╮");
    return top && top->second == 58;
  })) << s->ScreenText();
  s->Send(Esc);
  EXPECT_TRUE(s->WaitExit().has_value());
}

}  // namespace
}  // namespace dravont::e2e
