// The plain mode's lines on a real terminal. The keyboard stays in its normal
// (canonical) mode, so the terminal's own line editing works, with echo on
// and control characters echoed as ^X; a secret is read with echo off. Ctrl+C
// interrupts the read; a closed terminal ends the input. The exact settings
// found at Open are put back on every way out: Close, a signal that ends the
// process (which then ends by that signal), Ctrl+Z, an external program, a
// crash. Nothing it writes holds an escape sequence.
#pragma once

#include <termios.h>

#include <optional>

#include "plain/lines.h"
#include "term/posix/signals.h"
#include "term/posix/terminal.h"
#include "text/result.h"

namespace dravont::term::posix {

class LineTerminal : public plain::Lines {
 public:
  explicit LineTerminal(int outFd) : outFd_(outFd) {}

  LineTerminal(const LineTerminal&) = delete;
  LineTerminal& operator=(const LineTerminal&) = delete;
  // Puts the terminal back, as Close does.
  ~LineTerminal() override;

  // Takes `inFd` as the keyboard when it is a terminal, else /dev/tty, saves
  // its settings and starts watching signals; fails when there is no terminal.
  text::Result<text::Ok> Open(int inFd);
  // Puts back the settings found at Open; does nothing when not open.
  void Close();

  void WriteLine(std::string_view line) override;
  plain::ReadResult ReadLine(std::string_view prompt, bool echo) override;
  term::ExecOutcome RunProgram(const term::ExecCmd& cmd) override;

 private:
  enum class Mode { None, Echo, Silent };

  text::Result<text::Ok> setMode(Mode mode);
  void handleSignals(bool afterExec);
  void suspend();
  [[noreturn]] void dieBy(int sig);

  int outFd_;
  int inFd_ = -1;
  Keyboard keyboard_;
  SignalWatch signals_;
  termios saved_{};
  bool open_ = false;
  Mode mode_ = Mode::None;  // the mode set on the terminal now
  Mode wanted_ = Mode::None;
  std::optional<plain::ReadStatus> stop_;  // a signal that ends the next read
};

}  // namespace dravont::term::posix
