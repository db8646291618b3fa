// What the terminal event loop and a model say to each other. The loop hands
// each message to the model's Update, which answers with at most one command;
// after each batch of messages the loop draws View. Nothing here touches the
// terminal: the loop itself lives in term/posix.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "term/key.h"

namespace dravont::term {

// The terminal's size in cells, sent once at start and after each resize.
struct WindowSizeMsg {
  int Width = 0;
  int Height = 0;
};

// How an external program ended.
struct ExecOutcome {
  // Empty when the program ran and ended with status 0 and the terminal was
  // taken back; otherwise what went wrong, ready to show.
  std::optional<std::string> Err;
  // Its standard output, when the command asked to catch it.
  std::string Output;
};

// A message the model defines for itself (the outcome of an external
// program, built by the function the command carried).
struct CustomMsg {
  std::any Payload;
};

using Msg = std::variant<KeyMsg, WindowSizeMsg, CustomMsg>;

// Ends the loop after the current batch; the last frame stays on screen.
struct QuitCmd {};

// Runs a program with the terminal released: no shell; a name without a slash
// is looked up in PATH. Its standard input is the loop's keyboard and its
// standard output the loop's screen, unless `Stdin` or `CaptureStdout` say
// otherwise; its standard error is the program's standard error.
struct ExecCmd {
  std::string Program;
  std::vector<std::string> Args;                // not including the program name
  std::optional<std::string> Stdin;             // a text fed through a pipe instead of the keyboard
  bool CaptureStdout = false;                   // catch standard output in memory
  std::function<Msg(const ExecOutcome&)> Done;  // builds the message for Update
};

using Cmd = std::variant<QuitCmd, ExecCmd>;

// A model the loop can run.
class Model {
 public:
  virtual ~Model() = default;
  // The first command, if any.
  virtual std::optional<Cmd> Init() = 0;
  // Reacts to one message; returns at most one command.
  virtual std::optional<Cmd> Update(const Msg& msg) = 0;
  // The whole screen, lines separated by "\n".
  virtual std::string View() const = 0;
};

}  // namespace dravont::term
