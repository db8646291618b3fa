/*
 * Signal handlers here only write the caught signal's number as one byte to a non-blocking
 * self-pipe; Drain reads those bytes back in order and AskOf says what each one asks of the loop.
 * SignalWatch keeps the dispositions it replaced and puts them back in its destructor. A second
 * path, for crash signals, copies the terminal settings and restore bytes into one file-level
 * struct at arm time, because its handler cannot allocate. DieBySignal re-raises a signal with its
 * default action so the process ends the way the signal intends.
 */
#include "term/posix/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace dravont::term::posix {

namespace {

// Shared by Install, the handler and the destructor; it is -1 while no pipe exists.
volatile sig_atomic_t pipeWriteFd = -1;

void noteSignal(int sig) {
  // write can change errno, and the interrupted code may be about to read it.
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(sig);
  // A full pipe already holds enough to wake the loop.
  [[maybe_unused]] const ssize_t n = ::write(pipeWriteFd, &byte, 1);
  errno = savedErrno;
}

constexpr std::array<int, 5> CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Everything the crash handler needs, filled in before any crash, since the handler may only read
// it.
struct CrashState {
  int TtyFd = -1;
  int OutFd = -1;
  termios Saved{};
  std::array<char, 128> Bytes{};
  std::size_t Len = 0;
  // The dispositions replaced at arm time, at the same index as in CrashSignals.
  std::array<struct sigaction, CrashSignals.size()> Old{};
  bool Armed = false;
};

CrashState crash;

void onCrash(int sig) {
  // Only async-signal-safe calls from here on.
  if (crash.Len > 0) {
    [[maybe_unused]] const ssize_t n = ::write(crash.OutFd, crash.Bytes.data(), crash.Len);
  }
  ::tcsetattr(crash.TtyFd, TCSANOW, &crash.Saved);
  // SA_RESETHAND has put back the default action and SA_NODEFER lets it run now.
  ::raise(sig);
}

}  // namespace

SignalWatch::~SignalWatch() {
  for (const auto& s : saved_) {
    ::sigaction(s.Signal, &s.Action, nullptr);
  }
  if (readFd_ >= 0) {
    ::close(pipeWriteFd);
    ::close(readFd_);
    pipeWriteFd = -1;
  }
}

text::Result<text::Ok> SignalWatch::Install() {
  int fds[2];
  // Our own pipe, so non-blocking is ours to set: the handler must never block.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    return text::Error{std::string("no se pudo crear la tubería de señales: ") +
                       std::strerror(errno)};
  }
  readFd_ = fds[0];
  pipeWriteFd = fds[1];
  constexpr int watched[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCONT, SIGTSTP};
  saved_.reserve(std::size(watched));

  struct sigaction act {};

  act.sa_handler = noteSignal;
  ::sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  for (int sig : watched) {
    struct sigaction old {};

    // These two are caught even when the caller had them ignored, because AskOf turns them into
    // Resize and Continue.
    if (sig == SIGWINCH || sig == SIGCONT) {
      // Taken whatever was there: one call installs and saves.
      ::sigaction(sig, &act, &old);
      saved_.push_back(Saved{sig, old});
      continue;
    }
    ::sigaction(sig, nullptr, &old);
    // An ignored signal is not saved, so the destructor leaves it as it is.
    if (old.sa_handler == SIG_IGN) {
      continue;
    }
    if (sig == SIGTSTP && old.sa_handler != SIG_DFL) {
      continue;  // someone else manages stopping
    }
    ::sigaction(sig, &act, nullptr);
    saved_.push_back(Saved{sig, old});
  }
  return text::Ok{};
}

std::vector<int> SignalWatch::Drain() {
  std::vector<int> sigs;
  unsigned char buf[64];
  // The pipe is non-blocking, so an empty pipe ends the loop with EAGAIN instead of waiting. For
  // example, two SIGWINCH and then a SIGINT come back as three ints in that order.
  while (true) {
    const ssize_t n = ::read(readFd_, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) {
        continue;
      }
      break;
    }
    sigs.insert(sigs.end(), buf, buf + n);
  }
  return sigs;
}

SignalAsk AskOf(int sig, bool afterExec) {
  switch (sig) {
    case SIGWINCH:
      return SignalAsk::Resize;
    case SIGTERM:
    case SIGHUP:
      return SignalAsk::End;
    default:
      break;
  }
  // Meant for the program that had the terminal, as with system().
  if (afterExec) {
    return SignalAsk::Nothing;
  }
  switch (sig) {
    case SIGINT:
    case SIGQUIT:
      return SignalAsk::Interrupt;
    case SIGTSTP:
      return SignalAsk::Stop;
    case SIGCONT:
      return SignalAsk::Continue;
    default:
      return SignalAsk::Nothing;
  }
}

void ArmCrashRestore(int ttyFd, const termios& saved, int outFd, std::string_view restore) {
  crash.TtyFd = ttyFd;
  crash.OutFd = outFd;
  crash.Saved = saved;
  // One byte is always left unused. For example, a 200-byte restore keeps only its first 127
  // bytes.
  crash.Len = std::min(restore.size(), crash.Bytes.size() - 1);
  std::memcpy(crash.Bytes.data(), restore.data(), crash.Len);

  struct sigaction act {};

  act.sa_handler = onCrash;
  ::sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < CrashSignals.size(); ++i) {
    ::sigaction(CrashSignals[i], &act, &crash.Old[i]);
  }
  // Lets Disarm skip the put-back when nothing was armed, so it never installs the zeroed Old
  // entries.
  crash.Armed = true;
}

void DisarmCrashRestore() {
  if (!crash.Armed) {
    return;
  }
  for (std::size_t i = 0; i < CrashSignals.size(); ++i) {
    ::sigaction(CrashSignals[i], &crash.Old[i], nullptr);
  }
  crash.Armed = false;
}

void DieBySignal(int sig) {
  struct sigaction act {};

  act.sa_handler = SIG_DFL;
  ::sigemptyset(&act.sa_mask);
  ::sigaction(sig, &act, nullptr);
  // The caller's mask might block the signal; unblocking it lets raise deliver it before
  // returning.
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);  // only if the signal did not end the process
}

}  // namespace dravont::term::posix
