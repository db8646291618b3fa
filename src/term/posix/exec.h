// Running an external program while the form has released the terminal:
// fork and exec with no shell, the child's signals back to their defaults,
// its standard streams wired as the command asks, and its end awaited.
#pragma once

#include "term/program.h"

namespace dravont::term::posix {

// Runs `cmd` with `inFd` as its standard input (unless `cmd.Stdin` is set, when
// a pipe carries that text), `outFd` as its standard output (unless
// `cmd.CaptureStdout`, when a pipe brings it back in the outcome) and this
// process's standard error. Returns when the program has ended; `Err` says
// why it did not start or how it ended when not with status 0. If the program
// is stopped by job control, this process stops too and resumes it on return.
ExecOutcome RunProgram(const ExecCmd& cmd, int inFd, int outFd);

}  // namespace dravont::term::posix
