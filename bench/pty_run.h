// Runs a program on a pseudo-terminal of 80x24 as a person would meet it, and
// reads what it draws: the time to its first complete frame, the bytes and
// time each key costs, and the time it takes to exit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start);

// The median of `values`; 0 for none.
double Median(std::vector<double> values);

struct PtyRun {
  pid_t Pid = -1;
  int Master = -1;
  std::string Seen;  // everything read since the last Clear
  bool Exited = false;
  int Status = -1;  // exit status once Exited
  // When the program's process was forked: after the helper that feeds a
  // pipe, whose own start is the harness's and not the program's.
  Clock::time_point Started;
};

struct SpawnOptions {
  std::vector<std::string> Argv;
  std::string StdinFile;                 // given: standard input reads this file through a pipe
  std::string StdoutPath = "/dev/null";  // where the program's standard output goes
  bool UiOnStdout = false;               // the program draws on standard output (dialog does)
};

// Starts the program; the pipe for StdinFile is fed by a helper process.
PtyRun Spawn(const SpawnOptions& opts);

// Reads until `ready` appears in what was read, or `timeoutMs` passes; the
// time taken, or -1 on a time-out.
double WaitFor(PtyRun& run, const std::string& ready, int timeoutMs);

// Reads until the output has been quiet for `quietMs`; the bytes read.
std::size_t Drain(PtyRun& run, int quietMs);

struct KeyCost {
  double FirstByteMs = -1;  // until the first byte of the answer
  std::size_t Bytes = 0;    // everything until 30 ms of quiet
  std::string Output;
};

// Sends `key` and measures its answer.
KeyCost SendKey(PtyRun& run, const std::string& key);

// Sends `key` and waits for the program to end; the time taken, or -1.
double TimeToExit(PtyRun& run, const std::string& key, int timeoutMs);

// Ends the program if it still runs.
void Stop(PtyRun& run);

}  // namespace bench
