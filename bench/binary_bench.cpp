// Measures the real program in a pseudo-terminal: time to the first complete
// frame, time and bytes per key, bytes written while idle, time to exit on
// Esc, time to redraw after a resize, and peak memory. Any program can be
// measured the same way, so figures can be compared side by side.
//
//   binary_bench [--ready TEXT] [--ui-on-stdout] -- program args...
//   binary_bench --draw-once        (a baseline: draws one 24-line frame and exits)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Child {
  pid_t Pid = -1;
  int Master = -1;
  std::string Seen;
};

Child spawn(const std::vector<std::string>& argv, bool uiOnStdout) {
  Child child;
  winsize ws{};
  ws.ws_row = 24;
  ws.ws_col = 80;
  child.Pid = forkpty(&child.Master, nullptr, nullptr, &ws);
  if (child.Pid == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // Keep the program's standard output away from the terminal so that only
    // the interface is measured.
    if (!uiOnStdout) {
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, STDOUT_FILENO);
    }
    setenv("TERM", "xterm-256color", 1);
    execvp(args[0], args.data());
    _exit(127);
  }
  return child;
}

// Reads what the child writes until `until` returns true or `timeoutMs` passes.
// Returns the number of bytes read.
template <class Until>
std::size_t drain(Child& child, int timeoutMs, Until until) {
  std::size_t total = 0;
  const auto start = Clock::now();
  char buf[65536];
  for (;;) {
    const int left = timeoutMs - static_cast<int>(msSince(start));
    if (left <= 0) {
      return total;
    }
    pollfd pfd{child.Master, POLLIN, 0};
    if (poll(&pfd, 1, left) <= 0) {
      return total;
    }
    const ssize_t n = read(child.Master, buf, sizeof buf);
    if (n <= 0) {
      return total;
    }
    total += static_cast<std::size_t>(n);
    child.Seen.append(buf, static_cast<std::size_t>(n));
    if (until()) {
      return total;
    }
  }
}

// Sends `key` and measures the time to the first byte of the answer and the
// bytes written until the output has been quiet for 30 ms.
void measureKey(Child& child, const char* name, const std::string& key) {
  child.Seen.clear();
  const auto start = Clock::now();
  (void)!write(child.Master, key.data(), key.size());
  std::size_t bytes = drain(child, 2000, [] { return true; });
  const double firstByte = msSince(start);
  bytes += drain(child, 30, [] { return false; });
  std::printf("key %-12s first byte %7.3f ms, %6zu bytes\n", name, firstByte, bytes);
}

int drawOnce() {
  std::string frame;
  for (int i = 0; i < 24; ++i) {
    frame += "\x1b[1;38;5;86mline " + std::to_string(i) + "\x1b[0m\r\n";
  }
  (void)!write(STDERR_FILENO, frame.data(), frame.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string ready = "Cancelar";
  bool uiOnStdout = false;
  std::vector<std::string> cmd;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--draw-once") {
      return drawOnce();
    }
    if (arg == "--ui-on-stdout") {
      uiOnStdout = true;
    } else if (arg == "--ready" && i + 1 < argc) {
      ready = argv[++i];
    } else if (arg == "--") {
      cmd.assign(argv + i + 1, argv + argc);
      break;
    }
  }
  if (cmd.empty()) {
    std::fprintf(stderr, "usage: binary_bench [--ready TEXT] -- program args...\n");
    return 2;
  }

  const auto start = Clock::now();
  Child child = spawn(cmd, uiOnStdout);
  drain(child, 10000, [&] { return child.Seen.find(ready) != std::string::npos; });
  std::printf("first frame        %7.3f ms\n", msSince(start));
  drain(child, 100, [] { return false; });

  measureKey(child, "tab", "\t");
  measureKey(child, "char x", "x");
  measureKey(child, "right", "\x1b[C");
  measureKey(child, "shift+tab", "\x1b[Z");

  child.Seen.clear();
  const std::size_t idle = drain(child, 1000, [] { return false; });
  std::printf("idle for 1 s       %7zu bytes\n", idle);

  winsize ws{};
  ws.ws_row = 30;
  ws.ws_col = 100;
  const auto resized = Clock::now();
  ioctl(child.Master, TIOCSWINSZ, &ws);
  const std::size_t redraw = drain(child, 2000, [] { return true; });
  std::printf("resize redraw      %7.3f ms (%zu bytes in first read)\n", msSince(resized), redraw);
  drain(child, 50, [] { return false; });

  const auto esc = Clock::now();
  (void)!write(child.Master, "\x1b", 1);
  int status = 0;
  rusage usage{};
  for (;;) {
    drain(child, 5, [] { return false; });
    const pid_t done = wait4(child.Pid, &status, WNOHANG, &usage);
    if (done == child.Pid || msSince(esc) > 5000) {
      break;
    }
  }
  std::printf("esc to exit        %7.3f ms (status %d)\n", msSince(esc),
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  std::printf("peak memory        %7ld KB\n", usage.ru_maxrss);
  return 0;
}
