// A real terminal for tests: a tmux server on a socket of its own (started
// with no configuration file), one window running a shell command. Tests
// resize it, type into it and read its screen and history as tmux keeps
// them; the server is killed, by its socket, when the pane goes away.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace dravont::e2e {

using namespace std::chrono_literals;

class TmuxPane {
 public:
  // Why tmux cannot be used here, or empty when it can.
  static std::string Missing();

  // Starts a server named `socket` with a `cols` x `rows` window running
  // `command` under /bin/sh.
  TmuxPane(std::string socket, int cols, int rows, const std::string& command);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Runs tmux on this server with `args`; returns what it printed.
  std::string Tmux(std::vector<std::string> args) const;
  // The visible rows, trailing blanks removed; with `escapes`, with their styles.
  std::vector<std::string> Screen(bool escapes = false) const;
  // The rows scrolled off the top, oldest first.
  std::vector<std::string> History() const;
  // Sends tmux key names (Tab, F2, Escape) or, with `literal`, text.
  void Keys(const std::vector<std::string>& keys, bool literal = false) const;
  // Gives the window a new size.
  void Resize(int cols, int rows) const;
  // Keeps everything the pane's program writes from now on in `path`.
  void LogOutput(const std::string& path);
  // Resizes and waits until the program has written `marker` since; false
  // at the deadline. Needs LogOutput.
  bool ResizeAndWaitFor(int cols, int rows, const std::string& marker,
                        std::chrono::milliseconds timeout = 5s) const;
  // Polls the screen until `done` holds for it; false at the deadline.
  bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                 std::chrono::milliseconds timeout = 5s) const;
  // Polls until `done` holds and the screen has not changed for `quiet`
  // (a redraw after a resize has ended); false at the deadline.
  bool WaitSettled(const std::function<bool(const std::vector<std::string>&)>& done,
                   std::chrono::milliseconds quiet = 80ms,
                   std::chrono::milliseconds timeout = 5s) const;
  // Polls until some row contains `text`; false at the deadline.
  bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = 5s) const;

 private:
  std::string socket_;
  std::string path_;  // the socket's file
  std::string log_;
};

}  // namespace dravont::e2e
