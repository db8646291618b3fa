/*
 * Drives a Model on the terminal. Run opens the keyboard and terminal, installs the signal watch,
 * arms the crash restore and enters the form's modes. Loop then waits in poll, feeds the bytes it
 * reads through the KeyDecoder into Model::Update, and redraws Model::View through the Renderer. A
 * command from the model either ends the loop or runs an external program while the terminal is
 * released. Signals arrive on a descriptor polled beside the keyboard, so resizes, stops and
 * ending signals are handled between keys.
 */
#include "term/posix/program.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "term/key_decoder.h"
#include "term/posix/exec.h"
#include "term/posix/signals.h"
#include "term/posix/terminal.h"
#include "term/renderer.h"

namespace dravont::term::posix {

namespace {

// How long a lone Escape waits for the rest of a sequence: long enough for a
// sequence split by a slow link, short enough that Esc closes the form at once.
constexpr int EscapeDelayMs = 40;

text::Error systemError(std::string_view what) {
  return text::Error{std::string(what) + ": " + std::strerror(errno)};
}

class Loop {
 public:
  Loop(Model& model, Terminal& term, SignalWatch& signals, const RendererOptions& render)
      : model_(model), term_(term), signals_(signals), renderer_(render) {}

  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  text::Result<text::Ok> Run();

 private:
  text::Result<text::Ok> step();
  text::Result<text::Ok> readKeys();
  void handleSignals(const std::vector<int>& sigs, bool afterExec);
  void deliver(const std::vector<KeyMsg>& keys);
  void dispatch(const Msg& msg);
  void runCmd(const Cmd& cmd);
  void runExternal(const ExecCmd& cmd);
  void refreshSize(bool tell);
  void suspend();
  void resume();
  void draw();
  [[noreturn]] void dieBy(int sig);

  Model& model_;
  Terminal& term_;
  SignalWatch& signals_;
  KeyDecoder decoder_;
  Renderer renderer_;
  WindowSizeMsg size_;
  bool told_ = false;  // the model has had a size
  bool quit_ = false;
};

text::Result<text::Ok> Loop::Run() {
  // The first frame is drawn only after Init's command has run and the size has been read; the
  // model is told the size only when output is a terminal.
  if (auto cmd = model_.Init()) {
    runCmd(*cmd);
  }
  refreshSize(term_.OutputIsTerminal());
  draw();
  while (!quit_) {
    if (auto stepped = step(); !stepped) {
      term_.Write(renderer_.Release());
      return stepped;
    }
    draw();
  }
  term_.Write(renderer_.Release());
  return text::Ok{};
}

// Waits for input or a signal and hands what came to the model.
text::Result<text::Ok> Loop::step() {
  pollfd fds[2] = {{term_.InFd(), POLLIN, 0}, {signals_.Fd(), POLLIN, 0}};
  // The timeout applies only while the decoder holds a lone Escape or a partial sequence;
  // otherwise poll waits without limit.
  const int ready = ::poll(fds, 2, decoder_.Pending() ? EscapeDelayMs : -1);
  if (ready < 0) {
    return errno == EINTR ? text::Result<text::Ok>(text::Ok{}) : systemError("poll");
  }
  if (fds[1].revents != 0) {
    handleSignals(signals_.Drain(), false);
  }
  // No descriptor ready means the Escape delay ran out, so whatever is pending is decoded as it
  // stands.
  if (ready == 0) {
    deliver(decoder_.Timeout());
    return text::Ok{};
  }
  // A signal handled above may already have led to a quit, and then the bytes are left unread.
  if (fds[0].revents != 0 && !quit_) {
    return readKeys();
  }
  return text::Ok{};
}

text::Result<text::Ok> Loop::readKeys() {
  char buf[4096];
  const ssize_t n = ::read(term_.InFd(), buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
    return text::Ok{};
  }
  if (n <= 0) {
    return n == 0 ? text::Error{"la terminal se cerró"} : systemError("lectura de la terminal");
  }
  deliver(decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n))));
  return text::Ok{};
}

void Loop::handleSignals(const std::vector<int>& sigs, bool afterExec) {
  // Several resizes in one batch lead to a single size read after the loop.
  bool resized = false;
  for (int sig : sigs) {
    switch (AskOf(sig, afterExec)) {
      case SignalAsk::Resize:
        resized = true;
        break;
      case SignalAsk::Interrupt:
      case SignalAsk::End:
        // dieBy does not return, so control never falls through into the Stop case.
        dieBy(sig);
      case SignalAsk::Stop:
        suspend();
        break;
      case SignalAsk::Continue:
        resume();
        break;
      case SignalAsk::Nothing:
        break;
    }
  }
  if (resized) {
    refreshSize(true);
  }
}

void Loop::deliver(const std::vector<KeyMsg>& keys) {
  for (const auto& key : keys) {
    // Keys decoded after a quit request are dropped, so nothing more reaches the model once it
    // asked to end.
    if (quit_) {
      return;
    }
    dispatch(key);
  }
}

void Loop::dispatch(const Msg& msg) {
  if (auto cmd = model_.Update(msg)) {
    runCmd(*cmd);
  }
}

void Loop::runCmd(const Cmd& cmd) {
  if (std::holds_alternative<QuitCmd>(cmd)) {
    quit_ = true;
    return;
  }
  runExternal(std::get<ExecCmd>(cmd));
}

void Loop::runExternal(const ExecCmd& cmd) {
  draw();  // the program starts below the frame as it stands now
  term_.Write(renderer_.Release());
  term_.Leave();
  // The terminal stays left while the program runs; afterwards signals that came in meanwhile are
  // drained with afterExec set, and the outcome reaches the model through Done.
  const ExecOutcome outcome = RunProgram(cmd, term_.InFd(), term_.OutFd());
  term_.Enter();
  renderer_.Repaint();
  handleSignals(signals_.Drain(), true);
  refreshSize(term_.OutputIsTerminal());
  if (cmd.Done) {
    dispatch(cmd.Done(outcome));
  }
}

// Reads the size; tells the model when asked and the size changed.
void Loop::refreshSize(bool tell) {
  const WindowSizeMsg now = term_.Size();
  const bool changed = now.Width != size_.Width || now.Height != size_.Height;
  size_ = now;
  // The first tell always dispatches, and later ones only on a change: 80x24 followed by 100x24
  // dispatches, 80x24 twice does not. size_ is updated either way, so draw uses the current size.
  if (tell && (changed || !told_)) {
    told_ = true;
    dispatch(now);
  }
}

void Loop::suspend() {
  draw();
  term_.Write(renderer_.Release());
  term_.Leave();
  renderer_.Reset();
  ::raise(SIGSTOP);
  // Continued: the SIGCONT handler has run, so its note is already in the pipe.
  std::vector<int> later = signals_.Drain();
  // SIGCONT is removed because resume runs right here, so it is not run a second time.
  std::erase(later, SIGCONT);
  resume();
  handleSignals(later, false);
}

void Loop::resume() {
  term_.Enter();
  renderer_.Repaint();
  refreshSize(term_.OutputIsTerminal());
}

void Loop::draw() {
  term_.Write(renderer_.Render(model_.View(), size_.Width, size_.Height));
}

void Loop::dieBy(int sig) {
  term_.Write(renderer_.Release());
  term_.Leave();
  // The terminal has already been put back, so the crash restore is disarmed before the process
  // ends by the same signal.
  DisarmCrashRestore();
  DieBySignal(sig);
}

}  // namespace

text::Result<text::Ok> Run(Model& model, const RunOptions& opts) {
  Keyboard keyboard;
  const auto inFd = keyboard.Open(opts.InFd);
  if (!inFd) {
    return text::Error{inFd.error()};
  }
  Terminal term(*inFd, opts.OutFd);
  if (auto opened = term.Open(); !opened) {
    return opened;
  }
  SignalWatch signals;
  if (auto installed = signals.Install(); !installed) {
    return installed;
  }
  // Armed before Enter, with LeaveModes as the bytes to write, so a crash after this point
  // restores the saved settings; it is disarmed on each path that returns from here.
  ArmCrashRestore(*inFd, term.Saved(), opts.OutFd, LeaveModes);
  if (auto entered = term.Enter(); !entered) {
    DisarmCrashRestore();
    return entered;
  }
  Loop loop(model, term, signals, opts.Render);
  auto result = loop.Run();
  term.Leave();
  DisarmCrashRestore();
  return result;
}

}  // namespace dravont::term::posix
