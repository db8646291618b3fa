// Signals while the form runs. Handlers only note a signal on a self-pipe,
// which the event loop polls beside the keyboard, so every reaction runs in
// the loop's own thread. A crash cannot wait for the loop: its handler puts
// the terminal back from data prepared in advance, with async-signal-safe
// calls only, and lets the signal end the process.
#pragma once

#include <termios.h>

#include <csignal>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace dravont::term::posix {

class SignalWatch {
 public:
  SignalWatch() = default;
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  // Puts back the dispositions found at Install and closes the pipe.
  ~SignalWatch();

  // Watches SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH and SIGCONT, and
  // SIGTSTP when it had its default action. A signal the caller ignored stays
  // ignored. Fails when the pipe cannot be made.
  text::Result<text::Ok> Install();

  // The descriptor that becomes readable when a signal was noted.
  int Fd() const { return readFd_; }

  // The signals noted since the last call, in order.
  std::vector<int> Drain();

 private:
  struct Saved {
    int Signal;
    struct sigaction Action;
  };

  int readFd_ = -1;
  std::vector<Saved> saved_;
};

// What a noted signal asks of the program that holds the terminal.
enum class SignalAsk {
  Nothing,
  Interrupt,  // SIGINT, SIGQUIT
  End,        // SIGTERM, SIGHUP
  Stop,       // SIGTSTP
  Continue,   // SIGCONT
  Resize,     // SIGWINCH
};

// What `sig` asks; right after an external program the keyboard's signals
// (interrupt, quit, stop, continue) were meant for that program and ask nothing.
SignalAsk AskOf(int sig, bool afterExec);

// Prepares the crash handlers: on SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL,
// `restore` is written to `outFd` and `saved` set on `ttyFd` before the
// signal ends the process. `restore` is copied (at most 127 bytes).
void ArmCrashRestore(int ttyFd, const termios& saved, int outFd, std::string_view restore);
// Puts back the crash dispositions found when they were armed.
void DisarmCrashRestore();

// Ends the process by `sig` with its default action, as if the signal had
// never been caught.
[[noreturn]] void DieBySignal(int sig);

}  // namespace dravont::term::posix
