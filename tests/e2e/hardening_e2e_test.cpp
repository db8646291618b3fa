// The program against what a hostile environment can do, end to end. The
// answers as the calling shell evaluates them: a shell runs dravont in a
// pseudo-terminal, the form is accepted, and the shell evals what came out.
// Under a double-byte locale a value with non-ASCII bytes, and under any
// locale a value with a NUL byte, must give no assignments at all. And a
// memory limit too small for the definition ends the run with a message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness.h"
#include "keys.h"
#include "run_plain.h"
#include "unit/exporter/scratch_locale.h"

namespace dravont::e2e {
namespace {

namespace fs = std::filesystem;

// Evaluates dravont's answers and reports its status, whether it printed
// anything, and the value of v.
constexpr const char* EvalScript =
    "out=$(\"$0\" \"$1\"); st=$?; eval \"$out\"; "
    "printf 'status=%s out=%s v=%s' \"$st\" \"${out:+some}\" \"$v\"";

class HardeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dravont_safety_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    marker_ = (dir_ / "ran").string();
  }

  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Runs the form under `shell` with `env`, accepts it with F2 and returns
  // what the shell printed; the screen shows dravont's message.
  std::string acceptUnder(const std::string& form,
                          std::vector<std::pair<std::string, std::string>> env,
                          std::string* screen) {
    SpawnOptions opts;
    opts.Argv = {"/bin/bash", "-c", EvalScript, DRAVONT_BIN, form};
    opts.Env = std::move(env);
    auto session = PtySession::Start(opts);
    if (!session) {
      ADD_FAILURE() << session.error();
      return {};
    }
    PtySession& s = **session;
    EXPECT_TRUE(s.WaitFor("Cancelar (Esc)")) << s.ScreenText();
    s.Send(F2);
    const auto status = s.WaitExit();
    EXPECT_TRUE(status && status->Exited && status->Code == 0) << s.ScreenText();
    EXPECT_TRUE(SameTermios(s.TermiosBefore(), s.TermiosNow()));
    *screen = s.ScreenText();
    return s.Stdout();
  }

  fs::path dir_;
  std::string marker_;
};

// A value that, escaped byte by byte, closes its quotes early under GBK and
// runs `touch`: 0x81 takes the escaping backslash as its second byte.
std::string injection(const std::string& marker) {
  return "\x81\"; touch " + marker + "; v=\x81\"";
}

TEST_F(HardeningTest, GbkShellGetsNothingFromANonAsciiValue) {
  auto locpath = testing::SharedScratchLocales().Build("zh_CN.GBK", "zh_CN", "GBK");
  if (!locpath) {
    GTEST_SKIP() << "cannot make the zh_CN.GBK locale: " << locpath.error();
  }
  const std::vector<std::pair<std::string, std::string>> gbk = {{"LC_ALL", "zh_CN.GBK"},
                                                                {"LOCPATH", *locpath}};
  // The fault itself: the plain escaping of the value, evaluated by bash
  // under GBK, runs the command. Without it this test would prove nothing.
  const std::string escaped =
      write("escaped.sh", "v=\"\x81\\\"; touch " + marker_ + "; v=\x81\\\"\"\n");
  PlainOptions probe;
  probe.Argv = {"/usr/bin/env",
                "LC_ALL=zh_CN.GBK",
                "LOCPATH=" + *locpath,
                "bash",
                "-c",
                "eval \"$(cat \"$0\")\"",
                escaped};
  RunPlain(probe);
  if (!fs::exists(marker_)) {
    GTEST_SKIP() << "bash does not read GBK here, so the escaping cannot be attacked";
  }
  fs::remove(marker_);

  const std::string form =
      write("form.txt", "ok|Bien|texto||ascii\nv|Valor|texto||" + injection(marker_) + "\n");
  std::string screen;
  EXPECT_EQ(acceptUnder(form, gbk, &screen), "status=1 out= v=");
  EXPECT_FALSE(fs::exists(marker_));
  EXPECT_NE(screen.find("'v'"), std::string::npos) << screen;
  EXPECT_NE(screen.find("UTF-8"), std::string::npos) << screen;

  // The same answers under UTF-8 are exported, and read back unharmed.
  EXPECT_EQ(acceptUnder(form, {{"LC_ALL", "C.UTF-8"}}, &screen),
            "status=0 out=some v=" + injection(marker_));
  EXPECT_FALSE(fs::exists(marker_));
}

TEST_F(HardeningTest, NulInAValueGivesNothing) {
  const std::string form =
      write("form.txt", std::string("ok|Bien|texto||x\nconnul|Valor|texto||a\0b\n", 41));
  std::string screen;
  EXPECT_EQ(acceptUnder(form, {{"LC_ALL", "C.UTF-8"}}, &screen), "status=1 out= v=");
  EXPECT_NE(screen.find("'connul'"), std::string::npos) << screen;
  EXPECT_NE(screen.find("byte nulo"), std::string::npos) << screen;
}

// Terminal sequences of every family, in every column of every field type
// and in the title: shown on the screen, focused, and in validation messages,
// none reaches the terminal as a sequence.
TEST_F(HardeningTest, ControlSequencesInTheDefinitionNeverReachTheTerminal) {
  const std::string sequences[] = {
      "\x1b]52;c;SGVsbG8=\x07",                 // OSC 52: set the clipboard
      "\x1b]8;;http://x\x1b\\l\x1b]8;;\x1b\\",  // OSC 8: a hyperlink
      "\x1bP+q544e\x1b\\",                      // DCS: request a capability
      "\x1b[2J",                                // CSI: clear the screen
      "\xc2\x9b"
      "2J\xc2\x9d"
      "0;t\xc2\x9c\xc2\x90q\xc2\x9c",  // C1 CSI, OSC, ST and DCS as UTF-8
      "\x07\x08\x0e",                  // bell, backspace, shift out
  };
  for (const std::string& seq : sequences) {
    const std::string x = "a" + seq + "z";
    std::string def;
    def += "t" + x + "|T" + x + "|texto|--requerido --patron ^" + x + "$ --ayuda h" + x + "|d" + x +
           "\n";
    def += "n|N" + x + "|numero|--min 5 --ayuda h" + x + "|1\n";
    def += "s|S" + x + "|select||k" + x + ":O" + x + ",k2:P" + x + "\n";
    def += "m|M" + x + "|multiselect||k" + x + ":X" + x + "\n";
    def += "o|O" + x + "|toggle||on" + x + "|off" + x + "\n";
    def += "a|A" + x + "|textarea||x" + x + "\\ny" + x + "\n";
    def += "|H" + x + "|label\n";
    SpawnOptions opts;
    opts.Argv = {DRAVONT_BIN, "-t", "T" + x, write("form.txt", def)};
    auto session = PtySession::Start(opts);
    ASSERT_TRUE(session) << session.error();
    PtySession& s = **session;
    ASSERT_TRUE(s.WaitFor("Cancelar (Esc)")) << s.ScreenText();
    s.Send("\x1bOQ");  // F2: every validation message shows
    ASSERT_TRUE(s.WaitQuiet());
    for (const char* key : {"\t", "\t", "\t", "\t", "\t", " "}) {
      s.Send(key);
      ASSERT_TRUE(s.WaitQuiet());
    }
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitExit());
    const std::string& drawn = s.Drawn();
    for (const std::string bad : {"\x1b]", "\x1bP", "\x1b[2J", "\xc2\x9b", "\xc2\x9d", "\xc2\x90",
                                  "\x07", "\x08", "\x0e"}) {
      EXPECT_EQ(drawn.find(bad), std::string::npos) << "sequence " << seq.substr(1, 3);
    }
  }
}

TEST_F(HardeningTest, RunningOutOfMemoryEndsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  std::string big;
  for (int i = 0; i < 100000; ++i) {
    big += "v" + std::to_string(i) + "|Campo " + std::to_string(i) + "|texto||valor\n";
  }
  const std::string form = write("big.txt", big);
  SpawnOptions opts;
  // Enough for the program to start, not for a hundred thousand fields.
  opts.Argv = {"/bin/sh", "-c", "ulimit -v 40000 && exec \"$0\" \"$1\"", DRAVONT_BIN, form};
  auto session = PtySession::Start(opts);
  ASSERT_TRUE(session) << session.error();
  PtySession& s = **session;
  const auto status = s.WaitExit(20s);
  ASSERT_TRUE(status) << s.ScreenText();
  EXPECT_TRUE(status->Exited && status->Code == 1) << s.ScreenText();
  EXPECT_NE(s.ScreenText().find("memoria insuficiente"), std::string::npos) << s.ScreenText();
  EXPECT_EQ(s.Stdout(), "");
  EXPECT_TRUE(SameTermios(s.TermiosBefore(), s.TermiosNow()));
#endif
}

}  // namespace
}  // namespace dravont::e2e
