/*
 * Runs a program in a pseudo-terminal. The master side is read into a screen emulator and its
 * standard output into a separate pipe, optionally with fed input. Start opens the pty pair, sets
 * the window size and saves the starting terminal modes, then forks a child that becomes a session
 * leader with the pty as its controlling terminal. pump is the single place that reads and writes:
 * it feeds the emulator, sends back the emulator's replies, records the time of the last drawing
 * and writes pending input. The Wait methods call pump in short slices until a condition holds or
 * a deadline passes. reap stores the exit status once, so WaitExit, Signal and the destructor know
 * the child is gone.
 */
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace dravont::e2e {

namespace {

using Clock = std::chrono::steady_clock;

text::Error failure(std::string_view what) {
  return text::Error{std::string(what) + ": " + std::strerror(errno)};
}

// Copies the current environment, forces TERM, then applies opts.Env in order. set removes every
// earlier entry of a name and adds the name back only when its value is not empty. For example,
// {"EDITOR",""} unsets EDITOR, and when a name appears twice the later pair wins. Entries without
// '=' are dropped.
std::vector<std::string> buildEnv(const SpawnOptions& opts) {
  std::vector<std::pair<std::string, std::string>> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::size_t eq = entry.find('=');
    if (eq != std::string_view::npos) {
      vars.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
    }
  }
  auto set = [&vars](const std::string& name, const std::string& value) {
    std::erase_if(vars, [&name](const auto& v) { return v.first == name; });
    if (!value.empty()) {
      vars.emplace_back(name, value);
    }
  };
  set("TERM", "xterm-256color");
  for (const auto& [name, value] : opts.Env) {
    set(name, value);
  }
  std::vector<std::string> env;
  for (const auto& [name, value] : vars) {
    env.push_back(name + "=" + value);
  }
  return env;
}

// The array points into strings, so the strings must not change until execve has used the array;
// it ends with the null pointer execve requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) {
    out.push_back(s.data());
  }
  out.push_back(nullptr);
  return out;
}

// In the child: a new session whose controlling terminal is the pty.
[[noreturn]] void startChild(const char* slaveName, int stdinFd, int stdoutFd, char* const* argv,
                             char* const* envp) {
  ::setsid();
  // Only after setsid has made a new session can the opened slave become the controlling terminal;
  // 126 tells this failure apart from the 127 of a failed exec.
  const int tty = ::open(slaveName, O_RDWR);
  if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) {
    ::_exit(126);
  }
  // Ignored signals and the blocked mask survive exec, so everything the test process set is
  // reset; sigaction simply fails for SIGKILL and SIGSTOP.
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction dfl {};

    dfl.sa_handler = SIG_DFL;
    ::sigaction(sig, &dfl, nullptr);
  }
  // Standard input is the pipe when there is text to feed and the terminal otherwise. Standard
  // output is the pipe, keeping printed answers apart from the drawing. Standard error is the
  // terminal.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::dup2(stdinFd >= 0 ? stdinFd : tty, 0);
  ::dup2(stdoutFd, 1);
  ::dup2(tty, 2);
  // tty may itself have landed on 0, 1 or 2, and must then stay open.
  if (tty > 2) {
    ::close(tty);
  }
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

}  // namespace

// Compares the mode flags, every control character and both speeds, field by field.
bool SameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
         ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

text::Result<std::unique_ptr<PtySession>> PtySession::Start(const SpawnOptions& opts) {
  std::unique_ptr<PtySession> s(new PtySession(opts.Rows, opts.Cols));
  // O_NOCTTY keeps the test process from taking the pty as its own terminal, and O_CLOEXEC keeps
  // these descriptors out of the program after exec; the child dups what it needs.
  s->master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (s->master_ < 0 || ::grantpt(s->master_) != 0 || ::unlockpt(s->master_) != 0) {
    return failure("posix_openpt");
  }
  // The parent keeps the slave open for TermiosNow and the unread-byte count in AwaitsKeys.
  const std::string slaveName = ::ptsname(s->master_);
  s->slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (s->slave_ < 0) {
    return failure("open " + slaveName);
  }
  // The size is set before the fork so the program sees it at its first query.
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(opts.Rows);
  ws.ws_col = static_cast<unsigned short>(opts.Cols);
  ::ioctl(s->master_, TIOCSWINSZ, &ws);
  ::tcgetattr(s->slave_, &s->before_);

  // Standard output goes through a pipe so the printed answers can be read apart from what the
  // screen shows.
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    return failure("pipe");
  }
  s->stdoutFd_ = out[0];
  // Both ends stay -1 without Stdin, which makes the child use the terminal as its input.
  int in[2] = {-1, -1};
  if (opts.Stdin && ::pipe2(in, O_CLOEXEC) != 0) {
    return failure("pipe");
  }
  std::vector<std::string> argStrings = opts.Argv;
  std::vector<std::string> envStrings = buildEnv(opts);
  const std::vector<char*> argv = pointers(argStrings);
  const std::vector<char*> envp = pointers(envStrings);

  s->pid_ = ::fork();
  if (s->pid_ < 0) {
    return failure("fork");
  }
  if (s->pid_ == 0) {
    startChild(slaveName.c_str(), in[0], out[1], argv.data(), envp.data());
  }
  ::close(out[1]);
  if (opts.Stdin) {
    ::close(in[0]);
    s->stdinFd_ = in[1];
    // The text is written in pieces by pump; non-blocking writes keep a full pipe from stalling
    // the loop.
    s->stdinLeft_ = *opts.Stdin;
    ::fcntl(s->stdinFd_, F_SETFL, O_NONBLOCK);
  }
  // Quiet time is counted from the spawn until the first output arrives.
  s->lastOutput_ = Clock::now();
  return s;
}

// A child not yet reaped is killed and waited for so no process outlives the session; descriptors
// already set to -1 are skipped.
PtySession::~PtySession() {
  if (pid_ > 0 && !exit_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  for (int fd : {master_, slave_, stdoutFd_, stdinFd_}) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
}

// Does one poll of up to timeout and returns true only if the pty produced bytes. An entry with a
// descriptor of -1 is ignored by poll, and each stream gives at most 8192 bytes per call.
bool PtySession::pump(std::chrono::milliseconds timeout) {
  pollfd fds[3] = {{master_, POLLIN, 0},
                   {stdoutFd_, POLLIN, 0},
                   {stdinFd_, static_cast<short>(stdinLeft_.empty() ? 0 : POLLOUT), 0}};
  if (::poll(fds, 3, static_cast<int>(timeout.count())) <= 0) {
    return false;
  }
  bool drew = false;
  char buf[8192];
  if (fds[0].revents & POLLIN) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      const std::string_view bytes(buf, static_cast<std::size_t>(n));
      drawn_.append(bytes);
      screen_.Write(bytes);
      // The emulator's answers to terminal queries go back through the master, as a real terminal
      // would answer them.
      const std::string replies = screen_.TakeReplies();
      if (!replies.empty()) {
        Send(replies);
      }
      lastOutput_ = Clock::now();
      drew = true;
    }
  }
  // Hang-up also counts: a read returning 0 means end of file, and the descriptor is closed so
  // later polls skip it.
  if (fds[1].revents != 0) {
    const ssize_t n = ::read(stdoutFd_, buf, sizeof buf);
    if (n > 0) {
      stdout_.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      ::close(stdoutFd_);
      stdoutFd_ = -1;
    }
  }
  // Writes as much as the pipe takes. The input is closed once all of it is written or on an error
  // other than a retry, and the closing is what signals end of file to the reader.
  if (fds[2].revents != 0) {
    const ssize_t n = ::write(stdinFd_, stdinLeft_.data(), stdinLeft_.size());
    if (n > 0) {
      stdinLeft_.erase(0, static_cast<std::size_t>(n));
    }
    if (stdinLeft_.empty() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
      ::close(stdinFd_);
      stdinFd_ = -1;
      stdinLeft_.clear();
    }
  }
  // Text that was empty from the start never asks for POLLOUT, so it is closed here.
  if (stdinFd_ >= 0 && stdinLeft_.empty()) {
    ::close(stdinFd_);  // an empty text: the reader sees the end at once
    stdinFd_ = -1;
  }
  return drew;
}

// Loops until every byte is written, retrying EINTR and EAGAIN, and stops quietly on any other
// error.
void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    }
  }
}

// done is checked before any pump, so a condition already true returns at once; slices of at most
// 20 ms recheck it even when nothing arrives.
bool PtySession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) {
      return false;
    }
    pump(std::min(left, 20ms));
  }
  return true;
}

bool PtySession::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return ScreenText().find(text) != std::string::npos; }, timeout);
}

// True once the pty has drawn nothing for quiet.
bool PtySession::WaitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return Clock::now() - lastOutput_ >= quiet; }, timeout);
}

void PtySession::Resize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The emulator is resized first, so a redraw prompted by the size change lands on a screen of
  // the new size.
  screen_.Resize(rows, cols);
  ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the foreground
}

void PtySession::Signal(int sig) {
  if (pid_ > 0 && !exit_) {
    ::kill(pid_, sig);
  }
}

// True when the terminal is in raw mode (ICANON and ISIG both off), no typed byte is waiting
// unread, and nothing has been drawn for quiet.
bool PtySession::AwaitsKeys(std::chrono::milliseconds quiet) const {
  const termios now = TermiosNow();
  int unread = 0;
  return (now.c_lflag & (ICANON | ISIG)) == 0 && ::ioctl(slave_, FIONREAD, &unread) == 0 &&
         unread == 0 && Clock::now() - lastOutput_ >= quiet;
}

// A child can be waited for only once, so the first status is kept in exit_ and returned on every
// later call.
bool PtySession::reap() {
  if (exit_) {
    return true;
  }
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) {
    return false;
  }
  // Code is 0 when a signal ended the child, and Signal is 0 when it exited normally.
  exit_ = ExitStatus{WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : 0,
                     WIFSIGNALED(status) ? WTERMSIG(status) : 0};
  return true;
}

bool PtySession::Running() {
  return !reap();
}

std::optional<ExitStatus> PtySession::WaitExit(std::chrono::milliseconds timeout) {
  if (!WaitUntil([&] { return reap(); }, timeout)) {
    return std::nullopt;
  }
  // Read what is left: the pty until it is idle, standard output to its end
  // (within a second, since a grandchild may still hold it open).
  const auto deadline = Clock::now() + 1s;
  while (Clock::now() < deadline) {
    // While standard output is open, each poll waits up to 50 ms. Once it is closed, zero-timeout
    // polls drain the pty until a poll finds nothing new.
    const bool drew = pump(stdoutFd_ >= 0 ? 50ms : 0ms);
    if (!drew && stdoutFd_ < 0) {
      break;
    }
  }
  return exit_;
}

// WUNTRACED makes waitpid also report a child stopped by a signal.
bool PtySession::WaitStopped(std::chrono::milliseconds timeout) {
  return WaitUntil(
      [&] {
        int status = 0;
        return ::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status);
      },
      timeout);
}

// Reads the slave's current modes; tests compare them with before_ through SameTermios.
termios PtySession::TermiosNow() const {
  termios now{};
  ::tcgetattr(slave_, &now);
  return now;
}

}  // namespace dravont::e2e
