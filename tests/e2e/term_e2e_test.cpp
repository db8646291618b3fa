// The terminal layer end to end: a small model on the real event loop, in a
// pseudo-terminal, driven by keys and signals.
#include <gtest/gtest.h>

#include <csignal>

#include "harness.h"

namespace dravont::e2e {
namespace {

// Passes `script` as the demo's one argument, which the tests below see run as the external
// program. It waits for "size: 60x10", so every test begins once the model has drawn its first
// frame at the pty's size.
std::unique_ptr<PtySession> startDemo(std::string script = "true",
                                      std::optional<std::string> stdinText = std::nullopt) {
  SpawnOptions opts;
  opts.Argv = {DEMO_BIN, std::move(script)};
  opts.Rows = 10;
  opts.Cols = 60;
  opts.Stdin = std::move(stdinText);
  auto session = PtySession::Start(opts);
  EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
  auto s = std::move(session.value());
  EXPECT_TRUE(s->WaitFor("size: 60x10")) << s->ScreenText();
  return s;
}

// Counts as raw when both canonical mode and echo are off; no other flag is checked.
bool rawMode(const PtySession& s) {
  return (s.TermiosNow().c_lflag & (ICANON | ECHO)) == 0;
}

TEST(TermE2eTest, QuitLeavesTheFrameAndRestoresTheTerminal) {
  auto s = startDemo();
  EXPECT_TRUE(rawMode(*s));
  EXPECT_FALSE(s->Screen().CursorVisible());
  s->Send("q");
  const auto status = s->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->Exited);
  EXPECT_EQ(status->Code, 0);
  EXPECT_EQ(s->Stdout(), "bye\n");
  EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
  EXPECT_TRUE(s->Screen().CursorVisible());
  EXPECT_EQ(s->Screen().Row(0), "demo ready");
  EXPECT_TRUE(s->Screen().CellAt(0, 0).Bold);
  EXPECT_EQ(s->Screen().Row(2), "keys: <q>");
  EXPECT_EQ(s->Screen().CursorRow(), 4);                         // the line below the frame
  // With no alternate screen, the last frame stays on the normal screen after exit, with the
  // cursor on the line below it.
  EXPECT_EQ(s->Drawn().find("\x1b[?1049h"), std::string::npos);  // never the alternate screen
  EXPECT_NE(s->Drawn().find("\x1b[?2004h"), std::string::npos);
  // Bracketed paste is turned on while running and off again, and rfind finds the last switch.
  EXPECT_NE(s->Drawn().rfind("\x1b[?2004l"), std::string::npos);
}

TEST(TermE2eTest, SignalsFromOutsideEndTheProcessByThatSignal) {
  // Each of these signals must end the demo by that same signal, with the terminal put back and
  // nothing written on standard output.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    auto s = startDemo();
    s->Signal(sig);
    const auto status = s->WaitExit();
    ASSERT_TRUE(status.has_value()) << sig;
    EXPECT_FALSE(status->Exited) << sig;
    EXPECT_EQ(status->Signal, sig);
    EXPECT_EQ(s->Stdout(), "") << sig;
    EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow())) << sig;
    EXPECT_TRUE(s->Screen().CursorVisible()) << sig;
  }
}

TEST(TermE2eTest, CrashRestoresTheTerminal) {
  auto s = startDemo();
  // In the demo, "k" ends it by SIGABRT, and the terminal must still come back as it was.
  s->Send("k");
  const auto status = s->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->Signal, SIGABRT);
  EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
  EXPECT_TRUE(s->Screen().CursorVisible());
}

TEST(TermE2eTest, KeysReachTheModelByName) {
  auto s = startDemo();
  s->Send("a");
  s->Send("\x1b");  // alone: named only once the Escape delay has run out
  EXPECT_TRUE(s->WaitFor("<a><esc>"));
  // In raw mode ctrl+c and ctrl+z arrive as named keys rather than as signals.
  s->Send("\x1b[1;5D\x03\x1a");
  EXPECT_TRUE(s->WaitFor("<ctrl+left><ctrl+c><ctrl+z>"));
  s->Send("\x1b[200~hola\x1b[D\x1b[201~");
  EXPECT_TRUE(s->WaitFor("<[hola\xef\xbf\xbd[D]>"));  // one paste key, Escape bytes and all
  // The pasted text must not also arrive as separate keys.
  EXPECT_EQ(s->Screen().Row(2).find("<h>"), std::string::npos);
}

TEST(TermE2eTest, ResizeReachesTheModel) {
  auto s = startDemo();
  s->Resize(12, 40);
  EXPECT_TRUE(s->WaitFor("size: 40x12")) << s->ScreenText();
  // The 1x1 size is passed at once, so only the last of two quick resizes needs to reach the
  // model.
  s->Resize(1, 1);
  s->Resize(12, 44);
  EXPECT_TRUE(s->WaitFor("size: 44x12")) << s->ScreenText();
}

TEST(TermE2eTest, ExternalProgramRunsWithTheTerminalReleased) {
  // The program sees a cooked terminal; status 3 tells the model it was not.
  auto s = startDemo("case \"$(stty -a)\" in *-icanon*) exit 3;; esac; exit 0");
  s->Send("x");
  EXPECT_TRUE(s->WaitFor("exec: ok")) << s->ScreenText();
  // The loop takes the terminal back into raw mode once the program has ended.
  EXPECT_TRUE(s->WaitUntil([&] { return rawMode(*s); }));
  EXPECT_EQ(s->Screen().Row(0), "demo ready");  // repainted in place
  s->Send("q");
  ASSERT_TRUE(s->WaitExit().has_value());
  EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
}

TEST(TermE2eTest, ExternalProgramOutcomes) {
  struct Case {
    const char* Key;
    const char* Script;
    const char* Shown;
  };

  // Each key runs the script and shows its outcome on the screen: an exit status, a terminating
  // signal (15 here), a success, and a missing program.
  const Case cases[] = {
      {"x", "exit 3", "exec: error el programa terminó con el estado 3"},
      {"x", "kill -TERM $$", "exec: error el programa terminó por la señal 15"},
      {"c", "true", "exec: ok HOLA"},
      {"m", "true", "exec: error \"no-such-program-here\": programa no"},
  };
  for (const auto& c : cases) {
    auto s = startDemo(c.Script);
    s->Send(c.Key);
    EXPECT_TRUE(s->WaitFor(c.Shown)) << c.Script << "\n" << s->ScreenText();
    // Outcomes go to the screen only, so standard output stays empty.
    EXPECT_EQ(s->Stdout(), "");
  }
}

TEST(TermE2eTest, KeyboardSignalsDuringAnExternalProgramAreThatProgramsAlone) {
  struct Case {
    const char* Key;
    const char* Shown;
  };

  const Case cases[] = {
      {"\x03", "exec: error el programa terminó por la señal 2"},  // ctrl+c
      {"\x1c", "exec: error el programa terminó por la señal 3"},  // ctrl+backslash
  };
  for (const auto& c : cases) {
    // The program waits for a line on the released terminal, where the key
    // is a signal for everyone in the foreground, the loop included.
    auto s = startDemo("printf 'waiting'; read line");
    s->Send("x");
    ASSERT_TRUE(s->WaitFor("waiting")) << s->ScreenText();
    s->Send(c.Key);
    EXPECT_TRUE(s->WaitFor(c.Shown)) << s->ScreenText();
    // "q" is typed only once the loop reads keys again in raw mode; earlier it could go to the
    // cooked terminal and be lost.
    EXPECT_TRUE(s->WaitUntil([&] { return s->AwaitsKeys(); }));
    s->Send("q");
    const auto status = s->WaitExit();
    ASSERT_TRUE(status.has_value());
    // The keyboard signal ended only the external program, so the demo still ends by exit.
    EXPECT_TRUE(status->Exited) << "ended by signal " << status->Signal;
    EXPECT_EQ(s->Stdout(), "bye\n");
    EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
  }
}

TEST(TermE2eTest, KeysComeFromTheTerminalWhenStandardInputIsAPipe) {
  // The piped text takes standard input, yet "z" and "q" typed on the pty still reach the model.
  auto s = startDemo("true", "a definition\n");
  s->Send("zq");
  const auto status = s->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->Code, 0);
  EXPECT_NE(s->ScreenText().find("<z><q>"), std::string::npos);
  EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
}

TEST(TermE2eTest, StopRestoresTheTerminalAndContinueTakesItBack) {
  auto s = startDemo();
  // While stopped, the person's settings are back; after SIGCONT the test waits for raw mode
  // before typing, so "w" is read as a key.
  s->Signal(SIGTSTP);
  ASSERT_TRUE(s->WaitStopped());
  EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
  s->Signal(SIGCONT);
  EXPECT_TRUE(s->WaitUntil([&] { return rawMode(*s); }));
  s->Send("w");
  EXPECT_TRUE(s->WaitFor("<w>"));
  s->Send("q");
  ASSERT_TRUE(s->WaitExit().has_value());
  EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
}

}  // namespace
}  // namespace dravont::e2e
