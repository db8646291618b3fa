// The terminal the form runs on: its keyboard descriptor, the descriptor the
// form is drawn on, and the modes the form sets on them. Entering puts the
// keyboard in raw mode, hides the cursor and turns bracketed paste on;
// leaving undoes all of it and puts back the exact settings found at Open.
#pragma once

#include <termios.h>

#include <string_view>

#include "term/program.h"
#include "text/result.h"

namespace dravont::term::posix {

// Writes all of `bytes` to `fd`, through interruptions and short writes.
// False when the descriptor fails.
bool WriteAll(int fd, std::string_view bytes);

// What puts the screen back as the shell expects it: bracketed paste off,
// default colours, the cursor shown.
inline constexpr std::string_view LeaveModes =
    "\x1b[?2004l"  // bracketed paste off
    "\x1b[0m"      // SGR reset
    "\x1b[?25h";   // show the cursor

// The keyboard descriptor: the one given when it is a terminal, else the
// controlling terminal, opened here and closed with this object.
class Keyboard {
 public:
  Keyboard() = default;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  ~Keyboard();

  // The descriptor to read keys from; fails when /dev/tty cannot be opened.
  text::Result<int> Open(int given);

 private:
  int owned_ = -1;
};

class Terminal {
 public:
  Terminal(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {}

  // Saves the keyboard's settings; fails when it is not a terminal.
  text::Result<text::Ok> Open();
  // Raw mode and the form's modes; fails when the settings cannot be applied.
  text::Result<text::Ok> Enter();
  // Puts back the modes and the saved settings; does nothing when not entered.
  void Leave();
  // Writes to the screen; errors are left to the next read to discover.
  void Write(std::string_view bytes) const;
  // The screen's size, or 0 x 0 when neither descriptor knows it.
  WindowSizeMsg Size() const;
  // True when the screen descriptor is a terminal.
  bool OutputIsTerminal() const;

  int InFd() const { return inFd_; }

  int OutFd() const { return outFd_; }

  const termios& Saved() const { return saved_; }

 private:
  int inFd_;
  int outFd_;
  termios saved_{};
  bool entered_ = false;
};

}  // namespace dravont::term::posix
