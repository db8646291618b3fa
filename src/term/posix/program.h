// The terminal event loop: runs a Model on a real terminal. It reads keys in
// raw mode, hands every message to Update, draws View inline after each batch
// of input, runs external programs with the terminal released, and puts the
// terminal back exactly as it found it on every way out: a normal end, an
// error, a signal from outside (after which the process ends by that same
// signal) or a crash. Nothing is ever written on standard output.
#pragma once

#include "term/cells.h"
#include "term/program.h"
#include "text/result.h"

namespace dravont::term::posix {

struct RunOptions {
  int InFd = 0;            // the keyboard; when it is not a terminal, /dev/tty is opened
  int OutFd = 2;           // where the form is drawn (standard error in the program)
  RendererOptions Render;  // what the terminal can do (term::RenderingFor)
};

// Runs `model` until it asks to quit, leaving its last frame on screen with the
// cursor on the line below. Fails when no terminal can be opened for the keys,
// its settings cannot be changed, or the keyboard is lost while running.
text::Result<text::Ok> Run(Model& model, const RunOptions& opts);

}  // namespace dravont::term::posix
