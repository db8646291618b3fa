// The shell completions as a person meets them: an interactive bash or zsh
// in a pseudo-terminal loads the file from completions/, Tab is pressed, and
// the screen shows what the shell completed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness.h"
#include "scratch_dir.h"

namespace dravont::e2e {
namespace {

namespace fs = std::filesystem;

class CompletionTest : public ::testing::Test {
 protected:
  void SetUp() override { scratch_.Write("alta.txt", "n|Nombre\n"); }

  // An interactive shell in the test's directory, with `setup` typed first;
  // it is ready once `ready` is on the screen.
  std::unique_ptr<PtySession> shell(const std::vector<std::string>& argv, const std::string& setup,
                                    const std::string& ready) {
    SpawnOptions opts;
    // The harness catches standard output apart; a shell draws its line on it.
    opts.Argv = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\" >&2", dir_.string()};
    opts.Argv.insert(opts.Argv.end(), argv.begin(), argv.end());
    opts.Env = {{"HOME", dir_.string()},
                {"PS1", "$ "},
                {"PROMPT", "$ "},
                {"PATH", fs::path(DRAVONT_BIN).parent_path().string() + ":/usr/bin:/bin"}};
    auto session = PtySession::Start(opts);
    EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
    auto s = std::move(session.value());
    s->Send(setup + "\r");
    EXPECT_TRUE(s->WaitFor(ready, 10s)) << s->ScreenText();
    return s;
  }

  ScratchDir scratch_{"dravont_completion_"};
  const fs::path& dir_ = scratch_.Path();
};

TEST_F(CompletionTest, BashCompletesOptionsAndDefinitionFiles) {
  if (!fs::exists("/usr/share/bash-completion/bash_completion")) {
    FAIL() << "bash-completion is not installed (scripts/install-deps test installs it)";
  }
  auto s = shell({"bash", "--norc", "--noprofile", "-i"},
                 ". /usr/share/bash-completion/bash_completion; . " COMPLETIONS_DIR
                 "/dravont.bash; echo listo_$((40 + 2))",
                 "listo_42");
  s->Send("dravont --ti\t");
  EXPECT_TRUE(s->WaitFor("$ dravont --titulo")) << s->ScreenText();
  s->Send(
      "\x15"
      "dravont -f al\t");  // ctrl+u clears the line first
  EXPECT_TRUE(s->WaitFor("dravont -f alta.txt")) << s->ScreenText();
}

TEST_F(CompletionTest, ZshCompletesOptionsAndDefinitionFiles) {
  auto s = shell({"zsh", "-f"},
                 "fpath=(" COMPLETIONS_DIR
                 " $fpath); autoload -U compinit; compinit -u -D; "
                 "print listo=$_comps[dravont]",
                 "listo=_dravont");
  s->Send("dravont --ti\t");
  EXPECT_TRUE(s->WaitFor("$ dravont --titulo")) << s->ScreenText();
  s->Send(
      "\x15"
      "dravont -f al\t");
  EXPECT_TRUE(s->WaitFor("$ dravont -f alta.txt")) << s->ScreenText();
}

}  // namespace
}  // namespace dravont::e2e
