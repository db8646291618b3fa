/*
 * Runs a program on an 80x24 pseudo-terminal and records everything it writes in PtyRun::Seen.
 * Standard input can come from a file, written into a pipe by a helper process. Callers Spawn
 * first, then use WaitFor, Drain, SendKey or TimeToExit on the same run, and end with Stop. Stop
 * reaps the program and any pipe helpers and closes the master side.
 */
#include "pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace bench {

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  // For {3,1,2} the sorted middle is 2; for {4,1,3,2}, mid is 2 and the result is (2+3)/2 = 2.5.
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

namespace {

// A helper process that writes the file into the pipe, as `cat file |` would.
int feedingPipe(const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) {
    return -1;
  }
  // The child keeps only the write end. The parent closes it below, so the reader sees end of file
  // once the helper exits.
  if (::fork() == 0) {
    ::close(fds[0]);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    static char chunk[128 * 1024];
    // A file that cannot be opened skips the loop, and the program sees empty input.
    for (ssize_t n; file >= 0 && (n = ::read(file, chunk, sizeof chunk)) > 0;) {
      // Repeats after partial writes until the whole chunk is in the pipe.
      for (ssize_t done = 0, w; done < n; done += w) {
        if ((w = ::write(fds[1], chunk + done, static_cast<std::size_t>(n - done))) <= 0) {
          ::_exit(1);
        }
      }
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  return fds[0];
}

// Reads once what is there within `timeoutUs` microseconds; false on
// nothing or the end.
bool readSomeUs(PtyRun& run, long timeoutUs) {
  pollfd pfd{run.Master, POLLIN, 0};
  // Splits microseconds for ppoll, which takes finer than milliseconds: 2,500,000 µs becomes 2 s
  // and 500,000,000 ns.
  const timespec wait{timeoutUs / 1000000, (timeoutUs % 1000000) * 1000};
  if (::ppoll(&pfd, 1, &wait, nullptr) <= 0) {
    return false;
  }
  char buf[65536];
  const ssize_t n = ::read(run.Master, buf, sizeof buf);
  if (n <= 0) {
    return false;
  }
  run.Seen.append(buf, static_cast<std::size_t>(n));
  return true;
}

bool readSome(PtyRun& run, int timeoutMs) {
  return readSomeUs(run, timeoutMs * 1000L);
}

bool reap(PtyRun& run) {
  if (!run.Exited) {
    int status = 0;
    // WNOHANG never blocks. A death by signal records -1, and once Exited is set the status is
    // kept.
    if (::waitpid(run.Pid, &status, WNOHANG) == run.Pid) {
      run.Exited = true;
      run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  return run.Exited;
}

}  // namespace

PtyRun Spawn(const SpawnOptions& opts) {
  PtyRun run;
  const int input = opts.StdinFile.empty() ? -1 : feedingPipe(opts.StdinFile);
  winsize ws{};
  ws.ws_row = 24;
  ws.ws_col = 80;
  run.Started = Clock::now();
  run.Pid = ::forkpty(&run.Master, nullptr, nullptr, &ws);
  if (run.Pid == 0) {
    std::vector<char*> args;
    for (const auto& a : opts.Argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // Only with a file; otherwise standard input stays on the pseudo-terminal.
    if (input >= 0) {
      ::dup2(input, STDIN_FILENO);
    }
    if (!opts.UiOnStdout) {
      // Truncated on each run, so the file holds only this run's answers.
      const int out = ::open(opts.StdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, STDOUT_FILENO);
    }
    ::setenv("TERM", "xterm-256color", 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  // The parent drops its copy, so only the program holds the read end.
  if (input >= 0) {
    ::close(input);
  }
  return run;
}

double WaitFor(PtyRun& run, const std::string& ready, int timeoutMs) {
  const auto start = Clock::now();
  // Checks what was already read before reading more, so text seen earlier returns at once.
  while (run.Seen.find(ready) == std::string::npos) {
    const int left = timeoutMs - static_cast<int>(MsSince(start));
    if (left <= 0 || !readSome(run, left)) {
      return -1;
    }
  }
  return MsSince(start);
}

std::size_t Drain(PtyRun& run, int quietMs) {
  const std::size_t before = run.Seen.size();
  // Every read restarts the wait, so this returns only after quietMs with no bytes at all.
  while (readSome(run, quietMs)) {
  }
  return run.Seen.size() - before;
}

KeyCost SendKey(PtyRun& run, const std::string& key) {
  KeyCost cost;
  // Cleared first, so Bytes and Output cover only this key's answer.
  run.Seen.clear();
  const auto start = Clock::now();
  (void)!::write(run.Master, key.data(), key.size());
  // With no answer within 2 s, FirstByteMs stays -1.
  if (readSome(run, 2000)) {
    cost.FirstByteMs = MsSince(start);
  }
  Drain(run, 30);
  cost.Bytes = run.Seen.size();
  cost.Output = run.Seen;
  return cost;
}

double TimeToExit(PtyRun& run, const std::string& key, int timeoutMs) {
  const auto start = Clock::now();
  (void)!::write(run.Master, key.data(), key.size());
  // Reaps before each short read, so the exit is seen within about 100 µs.
  while (!reap(run)) {
    if (MsSince(start) > timeoutMs) {
      return -1;
    }
    // Keep the terminal drained, so a last frame never blocks the program.
    readSomeUs(run, 100);
  }
  return MsSince(start);
}

void Stop(PtyRun& run) {
  if (!reap(run)) {
    ::kill(run.Pid, SIGKILL);
    ::waitpid(run.Pid, nullptr, 0);
    run.Exited = true;
  }
  // The helpers that fed a pipe.
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  if (run.Master >= 0) {
    ::close(run.Master);
    // Reset so a second Stop does not close the descriptor again.
    run.Master = -1;
  }
}

}  // namespace bench
