#include "term/posix/line_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "term/posix/exec.h"

namespace dravont::term::posix {

namespace {

std::string systemError(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// The person's settings with line editing, signals from keys, the usual line
// ends, and echo on (control characters shown as ^X) or off; with echo off
// the line break is still echoed, so the next line starts where it should.
termios linesFrom(const termios& saved, bool echo) {
  termios t = saved;
  t.c_iflag |= ICRNL;
  t.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  t.c_oflag |= OPOST | ONLCR;
  t.c_lflag |= ICANON | ISIG | IEXTEN | ECHOE | ECHOK | ECHOCTL;
  if (echo) {
    t.c_lflag |= ECHO;
  } else {
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    t.c_lflag |= ECHONL;
  }
  return t;
}

}  // namespace

LineTerminal::~LineTerminal() {
  Close();
}

text::Result<text::Ok> LineTerminal::Open(int inFd) {
  const auto keys = keyboard_.Open(inFd);
  if (!keys) {
    return text::Error{keys.error()};
  }
  inFd_ = *keys;
  if (::tcgetattr(inFd_, &saved_) != 0) {
    return text::Error{systemError("no se pudo leer la configuración de la terminal")};
  }
  if (auto installed = signals_.Install(); !installed) {
    return installed;
  }
  // Nothing to write on a crash: only the settings go back.
  ArmCrashRestore(inFd_, saved_, outFd_, "");
  open_ = true;
  return text::Ok{};
}

void LineTerminal::Close() {
  if (!open_) {
    return;
  }
  ::tcsetattr(inFd_, TCSANOW, &saved_);
  DisarmCrashRestore();
  open_ = false;
  mode_ = Mode::None;
}

void LineTerminal::WriteLine(std::string_view line) {
  std::string bytes(line);
  bytes += '\n';
  WriteAll(outFd_, bytes);
}

plain::ReadResult LineTerminal::ReadLine(std::string_view prompt, bool echo) {
  wanted_ = echo ? Mode::Echo : Mode::Silent;
  if (auto set = setMode(wanted_); !set) {
    return {plain::ReadStatus::Failed, set.error()};
  }
  WriteAll(outFd_, prompt);
  std::string line;
  while (!stop_) {
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {signals_.Fd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return {plain::ReadStatus::Failed, systemError("poll")};
    }
    if (fds[1].revents != 0) {
      handleSignals(false);
      continue;
    }
    char buf[4096];
    const ssize_t n = ::read(inFd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (n < 0) {
      return {plain::ReadStatus::Failed, systemError("lectura de la terminal")};
    }
    if (n == 0) {
      // Ctrl+D after some text, then again: the text is a line without its line feed.
      if (line.empty()) {
        return {plain::ReadStatus::End, ""};
      }
      return {plain::ReadStatus::Line, std::move(line)};
    }
    line.append(buf, static_cast<std::size_t>(n));
    if (line.back() == '\n') {
      line.pop_back();
      return {plain::ReadStatus::Line, std::move(line)};
    }
  }
  const plain::ReadStatus status = *stop_;
  stop_.reset();
  return {status, ""};
}

term::ExecOutcome LineTerminal::RunProgram(const term::ExecCmd& cmd) {
  ::tcsetattr(inFd_, TCSANOW, &saved_);
  mode_ = Mode::None;
  term::ExecOutcome outcome = posix::RunProgram(cmd, inFd_, outFd_);
  handleSignals(true);
  return outcome;
}

text::Result<text::Ok> LineTerminal::setMode(Mode mode) {
  if (mode == mode_ || mode == Mode::None) {
    return text::Ok{};
  }
  const termios t = linesFrom(saved_, mode == Mode::Echo);
  if (::tcsetattr(inFd_, TCSANOW, &t) != 0) {
    return text::Error{systemError("no se pudo configurar la terminal")};
  }
  mode_ = mode;
  return text::Ok{};
}

void LineTerminal::handleSignals(bool afterExec) {
  for (int sig : signals_.Drain()) {
    switch (AskOf(sig, afterExec)) {
      case SignalAsk::Interrupt:
      case SignalAsk::End:
        // Ctrl+C ends the read, and a hangup the input: the terminal is gone.
        // A quit or a termination ends the program, as in the form.
        if (sig != SIGINT && sig != SIGHUP) {
          dieBy(sig);
        }
        stop_ = sig == SIGINT ? plain::ReadStatus::Interrupted : plain::ReadStatus::End;
        break;
      case SignalAsk::Stop:
        suspend();
        break;
      case SignalAsk::Continue:
        // Someone else stopped and continued us: the settings may be gone.
        mode_ = Mode::None;
        (void)setMode(wanted_);
        break;
      default:
        break;
    }
  }
}

void LineTerminal::suspend() {
  ::tcsetattr(inFd_, TCSANOW, &saved_);
  mode_ = Mode::None;
  ::raise(SIGSTOP);
  (void)setMode(wanted_);
}

void LineTerminal::dieBy(int sig) {
  Close();
  DieBySignal(sig);
}

}  // namespace dravont::term::posix
