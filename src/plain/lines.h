// The line interface the plain mode talks through: it writes whole lines,
// reads one answer at a time as a line (with echo on, or off for secrets),
// and runs a program with the terminal as the person had it. The real one
// works on a terminal in its normal (canonical) mode; tests give a script.
#pragma once

#include <string>
#include <string_view>

#include "term/program.h"

namespace dravont::plain {

// How a read ended.
enum class ReadStatus {
  Line,         // a line came, in Text, without its line feed
  End,          // end of input: Ctrl+D on an empty line, or the terminal closed
  Interrupted,  // the person pressed Ctrl+C
  Failed,       // the terminal failed; Text says why
};

struct ReadResult {
  ReadStatus Status = ReadStatus::End;
  std::string Text;
};

class Lines {
 public:
  virtual ~Lines() = default;
  // Writes `line` and a line feed; errors show up at the next read.
  virtual void WriteLine(std::string_view line) = 0;
  // Writes `prompt` (no line feed), then reads one line; with `echo` off the
  // typed characters are not shown, though the line break is.
  virtual ReadResult ReadLine(std::string_view prompt, bool echo) = 0;
  // Runs `cmd` with the terminal as the person had it and waits for its end.
  virtual term::ExecOutcome RunProgram(const term::ExecCmd& cmd) = 0;
};

}  // namespace dravont::plain
