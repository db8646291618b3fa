/*
 * Drives a private tmux server through the tmux command line: each call forks tmux with this
 * pane's socket name and no configuration file, and reads back what it printed. Screen and History
 * turn captures into rows with trailing blanks removed. The wait methods poll the screen every 10
 * ms until a predicate holds or a deadline passes. ResizeAndWaitFor instead watches the file that
 * LogOutput pipes the pane's output into, so LogOutput must be called before it.
 */
#include "tmux_pane.h"

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace dravont::e2e {

namespace {

// Runs `argv` and returns its standard output (standard error discarded).
std::string capture(const std::vector<std::string>& argv) {
  // If the pipe cannot be made, the result is empty, the same as for a program that printed
  // nothing.
  int fds[2];
  if (::pipe(fds) != 0) {
    return "";
  }
  const pid_t pid = ::fork();
  // In the child, stdout goes to the pipe and stderr to /dev/null. execvp searches PATH, and a
  // failed exec exits with 127 having written nothing.
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> args;
    for (const auto& a : argv) {
      args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    (void)!::freopen("/dev/null", "w", stderr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n = 0;
  // Reads until end of file, which comes once every holder of the write end has closed it; the
  // parent closed its own copy first so that this can happen.
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) {
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

std::vector<std::string> splitRows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string row = text.substr(start, end == std::string::npos ? end : end - start);
    // An all-blank row gives npos from find_last_not_of, and npos + 1 wraps to 0, so the whole row
    // is erased. Text ending in a newline adds no empty last row: "a \nb\n" gives {"a", "b"}.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return rows;
}

}  // namespace

std::string TmuxPane::Missing() {
  // A missing tmux binary makes the exec fail and capture return empty output, which fails this
  // prefix check.
  if (capture({"tmux", "-V"}).rfind("tmux ", 0) != 0) {
    return "tmux is not installed";
  }
  return "";
}

TmuxPane::TmuxPane(std::string socket, int cols, int rows, const std::string& command)
    : socket_(std::move(socket)) {
  // Clears any server left on the same socket name, so the new session starts from nothing.
  Tmux({"kill-server"});
  Tmux({"new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows), "/bin/sh",
        "-c", command});
  // With a manual window size, resize-window sets the size, and no attached client changes it.
  Tmux({"set-option", "-g", "window-size", "manual"});
  path_ = Tmux({"display-message", "-p", "#{socket_path}"});
  // Keeps the socket path without its newline, so the destructor can unlink it.
  path_.erase(path_.find_last_not_of('\n') + 1);
}

TmuxPane::~TmuxPane() {
  Tmux({"kill-server"});
  if (!path_.empty()) {
    ::unlink(path_.c_str());  // a killed server leaves its socket behind
  }
}

std::string TmuxPane::Tmux(std::vector<std::string> args) const {
  // -L selects this pane's named socket, and -f /dev/null keeps any user configuration out.
  args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
  return capture(args);
}

std::vector<std::string> TmuxPane::Screen(bool escapes) const {
  return splitRows(Tmux(escapes ? std::vector<std::string>{"capture-pane", "-p", "-e"}
                                : std::vector<std::string>{"capture-pane", "-p"}));
}

std::vector<std::string> TmuxPane::History() const {
  const std::string size = Tmux({"display-message", "-p", "#{history_size}"});
  int lines = 0;
  // If parsing fails, lines stays 0 and the history is reported as empty.
  std::from_chars(size.data(), size.data() + size.size(), lines);
  if (lines <= 0) {
    return {};
  }
  // -S -N starts N lines back in the history, and -E -1 stops at the last line above the visible
  // screen, so only the scrolled-off rows come back.
  return splitRows(Tmux({"capture-pane", "-p", "-S", "-" + std::to_string(lines), "-E", "-1"}));
}

void TmuxPane::Keys(const std::vector<std::string>& keys, bool literal) const {
  std::vector<std::string> args = {"send-keys"};
  if (literal) {
    args.push_back("-l");
  }
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args);
}

void TmuxPane::Resize(int cols, int rows) const {
  Tmux({"resize-window", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void TmuxPane::LogOutput(const std::string& path) {
  log_ = path;
  // -o opens a pipe only if none is open yet; each chunk of output is appended to the file.
  Tmux({"pipe-pane", "-o", "cat >>'" + path + "'"});
}

bool TmuxPane::ResizeAndWaitFor(int cols, int rows, const std::string& marker,
                                std::chrono::milliseconds timeout) const {
  auto logged = [&] {
    std::ifstream in(log_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // Only bytes logged after this size count, so a marker from an earlier redraw does not end the
  // wait at once.
  const std::size_t before = logged().size();
  Resize(cols, rows);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string now = logged();
    if (now.size() > before && now.find(marker, before) != std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

bool TmuxPane::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                         std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The predicate is checked before the deadline, so even a zero timeout gives one check.
    if (done(Screen())) {
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
}

bool TmuxPane::WaitSettled(const std::function<bool(const std::vector<std::string>&)>& done,
                           std::chrono::milliseconds quiet,
                           std::chrono::milliseconds timeout) const {
  std::vector<std::string> last;
  auto since = std::chrono::steady_clock::now();
  return WaitUntil(
      [&](const std::vector<std::string>& rows) {
        const auto now = std::chrono::steady_clock::now();
        // Any change in the screen restarts the quiet period. The first poll differs from the
        // empty `last` whenever the screen has rows, so at least one more poll always follows.
        if (rows != last) {
          last = rows;
          since = now;
          return false;
        }
        // The predicate is only asked once the screen has stayed the same for `quiet`.
        return now - since >= quiet && done(rows);
      },
      timeout);
}

bool TmuxPane::WaitFor(const std::string& text, std::chrono::milliseconds timeout) const {
  return WaitUntil(
      [&](const std::vector<std::string>& rows) {
        for (const auto& row : rows) {
          if (row.find(text) != std::string::npos) {
            return true;
          }
        }
        return false;
      },
      timeout);
}

}  // namespace dravont::e2e
