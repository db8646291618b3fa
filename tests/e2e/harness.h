// End-to-end harness: runs a program in a new pseudo-terminal of a given size,
// with the pty as its controlling terminal (so it can open /dev/tty), its
// standard error on the pty, its standard output caught apart, and its
// standard input either the pty or a pipe carrying a text. Everything drawn
// on the pty is kept by a libvterm screen, whose answers go back to the
// program. Tests send keys, wait for texts (always with a deadline), resize,
// signal, and read the exit status and the pty's settings after the end. The
// test process itself needs no terminal and no standard input.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/result.h"
#include "vterm_screen.h"

namespace dravont::e2e {

using namespace std::chrono_literals;

struct SpawnOptions {
  std::vector<std::string> Argv;  // the program's path first
  int Rows = 24;
  int Cols = 80;
  // When set, standard input is a pipe that carries this text and is then closed.
  std::optional<std::string> Stdin;
  // Added to (or replacing in) the test's environment; TERM is xterm-256color
  // unless set here. An empty value removes the variable.
  std::vector<std::pair<std::string, std::string>> Env;
};

// How the program ended.
struct ExitStatus {
  bool Exited = false;  // ended by exit; else by a signal
  int Code = 0;         // exit status when Exited
  int Signal = 0;       // terminating signal otherwise
};

// True when two terminal settings are the same in every field that matters.
bool SameTermios(const termios& a, const termios& b);

class PtySession {
 public:
  // Starts the program; fails when the pty or the process cannot be made.
  static text::Result<std::unique_ptr<PtySession>> Start(const SpawnOptions& opts);
  // Kills the program if it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types bytes on the terminal's keyboard.
  void Send(std::string_view bytes);
  // Waits until the screen shows `text` somewhere; false at the deadline.
  bool WaitFor(std::string_view text, std::chrono::milliseconds timeout = 5s);
  // Waits until `done` holds, reading output meanwhile; false at the deadline.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);
  // Waits until nothing has been drawn for `quiet`; false at the deadline.
  bool WaitQuiet(std::chrono::milliseconds quiet = 150ms, std::chrono::milliseconds timeout = 5s);
  // True while the program waits for keys: the terminal in raw mode, every
  // typed byte read and nothing drawn for `quiet`. Only then is a typed ctrl+c
  // a key for it; otherwise it may be a signal for whoever holds the terminal.
  bool AwaitsKeys(std::chrono::milliseconds quiet = 150ms) const;
  // False once the program has ended (its status is kept for WaitExit).
  bool Running();
  // Gives the terminal a new size; the program gets SIGWINCH.
  void Resize(int rows, int cols);
  // Sends `sig` to the program.
  void Signal(int sig);
  // Waits for the program to end and reads what it left; nullopt at the deadline.
  std::optional<ExitStatus> WaitExit(std::chrono::milliseconds timeout = 5s);
  // Waits for the program to be stopped by a signal; false at the deadline.
  bool WaitStopped(std::chrono::milliseconds timeout = 5s);

  const VtermScreen& Screen() const { return screen_; }

  // The screen's text, rows joined with "\n".
  std::string ScreenText() const { return screen_.Text(); }

  // Everything the program wrote on standard output so far.
  const std::string& Stdout() const { return stdout_; }

  // Everything the program drew on the terminal so far, as raw bytes.
  const std::string& Drawn() const { return drawn_; }

  // The pty's settings before the program started, and now.
  const termios& TermiosBefore() const { return before_; }

  termios TermiosNow() const;

  pid_t Pid() const { return pid_; }

 private:
  PtySession(int rows, int cols) : screen_(rows, cols) {}

  // Reads what is ready within `timeout`; true when something arrived.
  bool pump(std::chrono::milliseconds timeout);
  // Collects the exit status if the program has ended; true once it has.
  bool reap();

  VtermScreen screen_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the pty outlives the program and its settings stay readable
  int stdoutFd_ = -1;
  int stdinFd_ = -1;
  std::string stdinLeft_;
  pid_t pid_ = -1;
  std::optional<ExitStatus> exit_;
  termios before_{};
  std::string stdout_;
  std::string drawn_;
  std::chrono::steady_clock::time_point lastOutput_;
};

}  // namespace dravont::e2e
