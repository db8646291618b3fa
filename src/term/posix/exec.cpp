/*
 * Runs an external program directly with fork and execv, with no shell, after looking it up in
 * PATH. The parent makes close-on-exec pipes for optional standard input, optional captured output
 * and an error channel. In the child, signals are reset and descriptors 0 and 1 are wired before
 * exec. The parent then pumps the pipes with poll, reads the error channel to learn whether exec
 * failed, and waits for the child, following it into job-control stops.
 */
#include "term/posix/exec.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "term/posix/system.h"

namespace dravont::term::posix {

namespace {

// Pipe ends the parent keeps, and the child's ends.
struct Pipes {
  int StdinWrite = -1;
  int StdinRead = -1;
  int OutRead = -1;
  int OutWrite = -1;
  int ErrRead = -1;  // carries the child's errno when exec fails
  int ErrWrite = -1;
};

// Sets the field to -1 after closing it, so a second call is a no-op; closeAll depends on this
// once some ends are already closed.
void closeFd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

void closeAll(Pipes& p) {
  for (int* fd : {&p.StdinWrite, &p.StdinRead, &p.OutRead, &p.OutWrite, &p.ErrRead, &p.ErrWrite}) {
    closeFd(*fd);
  }
}

bool makePipe(int& readEnd, int& writeEnd) {
  int fds[2];
  // O_CLOEXEC keeps these ends out of the executed program; the ends it does need become 0 and 1
  // through dup2, which does not copy the flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    return false;
  }
  readEnd = fds[0];
  writeEnd = fds[1];
  return true;
}

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void execChild(const std::string& path, char* const* argv, int in, int out,
                            int errWrite) {
  // Handlers and the signal mask are inherited through fork, so each catchable signal goes back to
  // its default and the mask is emptied before exec.
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) {
      struct sigaction dfl {};

      dfl.sa_handler = SIG_DFL;
      ::sigaction(sig, &dfl, nullptr);
    }
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Lift both sources clear of 0..2 first, so neither dup2 clobbers the other.
  const int highIn = ::fcntl(in, F_DUPFD_CLOEXEC, 10);
  const int highOut = ::fcntl(out, F_DUPFD_CLOEXEC, 10);
  if (highIn >= 0 && highOut >= 0 && ::dup2(highIn, 0) >= 0 && ::dup2(highOut, 1) >= 0) {
    ::execv(path.c_str(), argv);
  }
  // Reached only when a dup or execv failed: the errno goes through errWrite for the parent to
  // report, and the child exits with 127.
  const int err = errno;
  [[maybe_unused]] const ssize_t n = ::write(errWrite, &err, sizeof err);
  ::_exit(127);
}

// Feeds the child's standard input and catches its standard output until
// both pipes are done, so a child that writes before it reads never blocks us.
void pumpPipes(Pipes& p, std::string_view input, std::string& output) {
  if (p.StdinWrite >= 0) {
    ::fcntl(p.StdinWrite, F_SETFL, ::fcntl(p.StdinWrite, F_GETFL) | O_NONBLOCK);
    // With nothing to send, the child's input is closed at once, so it reads end of file instead
    // of waiting.
    if (input.empty()) {
      closeFd(p.StdinWrite);
    }
  }
  char buf[4096];
  while (p.StdinWrite >= 0 || p.OutRead >= 0) {
    // A closed end is -1, which poll skips, so the loop keeps serving whichever pipe is still open
    // until both are closed.
    pollfd fds[2] = {{p.StdinWrite, POLLOUT, 0}, {p.OutRead, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if (fds[0].revents != 0) {
      const ssize_t n = ::write(p.StdinWrite, input.data(), input.size());
      if (n > 0) {
        input.remove_prefix(static_cast<std::size_t>(n));
      }
      if (input.empty() || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        closeFd(p.StdinWrite);  // all written, or the child stopped reading
      }
    }
    if (fds[1].revents != 0) {
      const ssize_t n = ::read(p.OutRead, buf, sizeof buf);
      if (n > 0) {
        output.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        closeFd(p.OutRead);
      }
    }
  }
  closeFd(p.StdinWrite);
  closeFd(p.OutRead);
}

// Waits for the child; when job control stops it, stops this process too
// and lets the child go on once both are continued.
int waitChild(pid_t pid) {
  int status = 0;
  while (true) {
    const pid_t r = ::waitpid(pid, &status, WUNTRACED);
    if (r < 0) {
      if (errno == EINTR) {
        continue;
      }
      return -1;
    }
    if (!WIFSTOPPED(status)) {
      return status;
    }
    ::raise(SIGSTOP);
    ::kill(pid, SIGCONT);
  }
}

std::string statusText(int status) {
  if (status == -1) {
    return "no se pudo esperar al programa";
  }
  if (WIFSIGNALED(status)) {
    return "el programa terminó por la señal " + std::to_string(WTERMSIG(status));
  }
  return "el programa terminó con el estado " + std::to_string(WEXITSTATUS(status));
}

std::string notFound(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return "\"" + name + "\": no es un archivo ejecutable";
  }
  return "\"" + name + "\": programa no encontrado en PATH";
}

// Writing to a child that has stopped reading must fail, not kill us.
struct IgnoreSigpipe {
  IgnoreSigpipe() {
    struct sigaction act {};

    act.sa_handler = SIG_IGN;
    ::sigemptyset(&act.sa_mask);
    ::sigaction(SIGPIPE, &act, &old);
  }

  ~IgnoreSigpipe() { ::sigaction(SIGPIPE, &old, nullptr); }

  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

  struct sigaction old {};
};

}  // namespace

ExecOutcome RunProgram(const ExecCmd& cmd, int inFd, int outFd) {
  ExecOutcome outcome;
  const char* pathEnv = std::getenv("PATH");
  const auto path = LookPathIn(cmd.Program, pathEnv == nullptr ? "" : pathEnv);
  if (!path) {
    outcome.Err = notFound(cmd.Program);
    return outcome;
  }
  std::vector<std::string> args{cmd.Program};
  args.insert(args.end(), cmd.Args.begin(), cmd.Args.end());
  // These pointers point into `args`, which has to outlive execv; argv[0] is the name as given,
  // not the resolved path.
  std::vector<char*> argv;
  for (auto& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  Pipes p;
  if ((cmd.Stdin && !makePipe(p.StdinRead, p.StdinWrite)) ||
      (cmd.CaptureStdout && !makePipe(p.OutRead, p.OutWrite)) || !makePipe(p.ErrRead, p.ErrWrite)) {
    outcome.Err = std::string("no se pudo preparar el programa: ") + std::strerror(errno);
    closeAll(p);
    return outcome;
  }
  // Set before fork, so the child inherits SIG_IGN for SIGPIPE, but execChild puts it back to its
  // default.
  IgnoreSigpipe ignore;
  const pid_t pid = ::fork();
  if (pid < 0) {
    outcome.Err = std::string("no se pudo iniciar el programa: ") + std::strerror(errno);
    closeAll(p);
    return outcome;
  }
  if (pid == 0) {
    execChild(*path, argv.data(), cmd.Stdin ? p.StdinRead : inFd,
              cmd.CaptureStdout ? p.OutWrite : outFd, p.ErrWrite);
  }
  // The parent drops the child's ends: a kept OutWrite would stop the output pipe from ever
  // reaching end of file, and a kept ErrWrite would make the read below wait forever.
  closeFd(p.StdinRead);
  closeFd(p.OutWrite);
  closeFd(p.ErrWrite);
  pumpPipes(p, cmd.Stdin ? std::string_view(*cmd.Stdin) : std::string_view(), outcome.Output);
  int childErr = 0;
  ssize_t n;
  do {
    // Blocks until the child's ErrWrite closes: after a successful exec it closes through
    // O_CLOEXEC and read returns 0, and after a failure a whole errno arrives first.
    n = ::read(p.ErrRead, &childErr, sizeof childErr);
  } while (n < 0 && errno == EINTR);
  closeFd(p.ErrRead);
  const int status = waitChild(pid);
  // A full errno means exec never happened, which outranks the 127 status; otherwise only an exit
  // with status 0 leaves Err empty.
  if (n == sizeof childErr) {
    outcome.Err = "no se pudo ejecutar \"" + cmd.Program + "\": " + std::strerror(childErr);
  } else if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    outcome.Err = statusText(status);
  }
  return outcome;
}

}  // namespace dravont::term::posix
