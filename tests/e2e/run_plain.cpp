/*
 * Runs a program through fork and execv with its three standard streams on pipes, then writes the
 * input text and drains standard output and standard error in one poll loop, so no full pipe can
 * block the child while the parent waits on another. The child is reaped at the end, and its end
 * is reduced to an exit code or -1.
 */
#include "run_plain.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace dravont::e2e {

PlainRun RunPlain(const PlainOptions& opts) {
  int in[2];
  int out[2];
  int err[2];
  // With O_CLOEXEC, the child keeps only the ends that dup2 puts on descriptors 0, 1 and 2.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    return {};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A new session leaves the child with no controlling terminal.
    if (opts.NoControllingTerminal) {
      ::setsid();
    }
    if (opts.Stdin) {
      ::dup2(in[0], STDIN_FILENO);
    } else {
      const int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, STDIN_FILENO);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // Status 126 tells a bad Cwd apart from the 127 of a failed execv.
    if (!opts.Cwd.empty() && ::chdir(opts.Cwd.c_str()) != 0) {
      ::_exit(126);
    }
    std::vector<char*> argv;
    for (const auto& a : opts.Argv) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // A write after the child has closed its input then fails with an error instead of killing the
  // test.
  std::signal(SIGPIPE, SIG_IGN);
  std::string left = opts.Stdin.value_or("");
  // Closing at once gives the child end of file on an empty or absent text.
  if (left.empty()) {
    ::close(in[1]);
    in[1] = -1;
  }
  PlainRun run;
  int open = 2;
  while (open > 0 || in[1] >= 0) {
    // Closed streams are -1 here, which poll skips.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    // After ten seconds with no event, or on a poll error, the loop ends and the output is kept as
    // it stands.
    if (::poll(fds, 3, 10000) <= 0) {
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
        char buf[4096];
        const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
        if (n <= 0) {
          ::close(fds[i].fd);
          (i == 0 ? out[0] : err[0]) = -1;
          --open;
        } else {
          (i == 0 ? run.Stdout : run.Stderr).append(buf, static_cast<std::size_t>(n));
        }
      }
    }
    if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = ::write(in[1], left.data(), left.size());
      if (n > 0) {
        left.erase(0, static_cast<std::size_t>(n));
      }
      // A failed write, or the whole text written, closes the pipe so the child reads end of file.
      if (n <= 0 || left.empty()) {
        ::close(in[1]);
        in[1] = -1;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace dravont::e2e
