// Runs a program without a terminal: standard input from a text (or
// /dev/null), standard output and standard error caught apart, and, when
// asked, in a new session with no controlling terminal at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dravont::e2e {

struct PlainRun {
  int Status = -1;  // exit status, or -1 when it ended by a signal
  std::string Stdout;
  std::string Stderr;
};

struct PlainOptions {
  std::vector<std::string> Argv;
  std::optional<std::string> Stdin;  // none: /dev/null
  bool NoControllingTerminal = true;
  std::string Cwd;  // empty: the test's own
};

PlainRun RunPlain(const PlainOptions& opts);

}  // namespace dravont::e2e
