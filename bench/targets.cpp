// Measures every performance target of the program side by side with a floor
// program (one that reads its input, draws one 24-line frame and exits) and,
// when asked and installed, with `dialog --form`, and prints each target with
// its measured value and PASS or FAIL. Pseudo-terminal runs of the real
// binaries, medians of several runs; the memory and text-area figures come
// from the program's own code in this process.
//
//   targets --dravont BIN --floor BIN --example FILE [--runs N] [--dialog]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model_targets.h"
#include "pty_run.h"
#include "targets_report.h"

namespace bench {
namespace {

struct Setup {
  std::string Dravont;
  std::string Floor;
  std::string Example;
  std::string Dir;  // generated forms and outputs
  int Runs = 9;
  bool Dialog = false;
};

std::string plainLine(int i) {
  return "campo" + std::to_string(i) + "|Campo número " + std::to_string(i) + "|texto||valor " +
         std::to_string(i) + "\n";
}

// A field as forms have them: a 40-character label, a value and validations.
std::string realisticLine(int i) {
  return "usuario" + std::to_string(i) +
         "|Nombre completo de la persona solicitante|texto|--requerido --minimo 3 --maximo 60 "
         "--ayuda \"Nombre y apellidos\"|Alfonso García " +
         std::to_string(i) + "\n";
}

std::string generate(int fields, const std::function<std::string(int)>& line) {
  std::string text;
  for (int i = 0; i < fields; ++i) {
    text += line(i);
  }
  return text;
}

std::string writeForm(const Setup& s, const std::string& name, const std::string& text) {
  const std::string path = s.Dir + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Runs the program once: the time to its first complete frame, or -1.
double timeFirstFrame(const SpawnOptions& opts, const std::string& ready) {
  PtyRun run = Spawn(opts);
  const double ms = WaitFor(run, ready, 20000) >= 0 ? MsSince(run.Started) : -1;
  Stop(run);
  return ms;
}

// Median time to the first complete frame.
double firstFrame(const SpawnOptions& opts, const std::string& ready, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    if (const double ms = timeFirstFrame(opts, ready); ms >= 0) {
      times.push_back(ms);
    }
  }
  return times.empty() ? -1 : Median(times);
}

struct PairedFrames {
  double First = -1;
  double Second = -1;
  double Ratio = -1;  // the median of second / first over the pairs
};

// Times to the first frame of two runs, taken in pairs, so that both meet
// the same state of the machine: on a shared virtual machine the time of a
// start drifts by a quarter within a minute, and a ratio of two medians
// taken one after the other measures the drift. The ratio is taken within
// each pair, and which of the two goes first alternates, so that neither
// always finds the caches as the other left them.
PairedFrames pairedFirstFrames(SpawnOptions first, SpawnOptions second, const std::string& ready,
                               int runs) {
  // The same standard output for both: opening and truncating a file is part
  // of neither start.
  first.StdoutPath = second.StdoutPath = "/dev/null";
  std::vector<double> firstTimes;
  std::vector<double> secondTimes;
  std::vector<double> ratios;
  for (int i = 0; i < runs; ++i) {
    double one = -1;
    double two = -1;
    if (i % 2 == 0) {
      one = timeFirstFrame(first, ready);
      two = timeFirstFrame(second, ready);
    } else {
      two = timeFirstFrame(second, ready);
      one = timeFirstFrame(first, ready);
    }
    if (one >= 0) {
      firstTimes.push_back(one);
    }
    if (two >= 0) {
      secondTimes.push_back(two);
    }
    if (one > 0 && two >= 0) {
      ratios.push_back(two / one);
    }
  }
  PairedFrames out;
  if (!firstTimes.empty()) {
    out.First = Median(firstTimes);
  }
  if (!secondTimes.empty()) {
    out.Second = Median(secondTimes);
  }
  if (!ratios.empty()) {
    out.Ratio = Median(ratios);
  }
  return out;
}

// Median time from a key to the end of the program, after its first frame.
double exitTime(SpawnOptions opts, const std::string& ready, const std::string& key, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    PtyRun run = Spawn(opts);
    if (WaitFor(run, ready, 20000) >= 0) {
      Drain(run, 50);
      const double t = TimeToExit(run, key, 5000);
      if (t >= 0) {
        times.push_back(t);
      }
    }
    Stop(run);
  }
  return times.empty() ? -1 : Median(times);
}

struct KeySeries {
  std::vector<double> Bytes;
  std::vector<double> FirstByteMs;
  std::vector<std::string> Outputs;
};

// Sends `key` `count` times to one run, after its first frame.
KeySeries keySeries(SpawnOptions opts, const std::string& ready, const std::string& key,
                    int count) {
  KeySeries series;
  PtyRun run = Spawn(opts);
  if (WaitFor(run, ready, 20000) >= 0) {
    Drain(run, 100);
    for (int i = 0; i < count; ++i) {
      const KeyCost cost = SendKey(run, key);
      series.Bytes.push_back(static_cast<double>(cost.Bytes));
      series.FirstByteMs.push_back(cost.FirstByteMs);
      series.Outputs.push_back(cost.Output);
    }
  }
  Stop(run);
  return series;
}

double idleBytes(SpawnOptions opts, const std::string& ready) {
  PtyRun run = Spawn(opts);
  double bytes = -1;
  if (WaitFor(run, ready, 20000) >= 0) {
    Drain(run, 100);
    bytes = static_cast<double>(Drain(run, 1000));
  }
  Stop(run);
  return bytes;
}

SpawnOptions dravont(const Setup& s, const std::string& form) {
  SpawnOptions opts;
  opts.Argv = {s.Dravont, form};
  opts.StdoutPath = s.Dir + "/answers.txt";
  return opts;
}

void measure(const Setup& s, Report& r) {
  const std::string ready = "Cancelar";
  const std::string form5 = writeForm(s, "plain5.txt", generate(5, plainLine));
  const std::string form10k = writeForm(s, "plain10k.txt", generate(10000, plainLine));
  const std::string form100k = writeForm(s, "plain100k.txt", generate(100000, plainLine));

  // A start takes a few milliseconds and varies by a tenth from one to the
  // next: many pairs, for a median that holds still between runs.
  const int startRuns = 25 * s.Runs;
  SpawnOptions floorOpts;
  floorOpts.Argv = {s.Floor, s.Example};
  const PairedFrames example =
      pairedFirstFrames(floorOpts, dravont(s, s.Example), ready, startRuns);
  floorOpts.Argv = {s.Floor, form10k};
  const PairedFrames first10k = pairedFirstFrames(floorOpts, dravont(s, form10k), ready, startRuns);
  r.Info("floor: first frame, example form", example.First, "ms");
  r.Info("floor: first frame, 10,000 fields", first10k.First, "ms");

  r.AtMost("first frame, example form (x floor)", example.Ratio, 1.2, "x",
           std::to_string(example.Second) + " ms");
  r.AtMost("first frame, 10,000 plain fields (- floor)",
           first10k.Second < 0 || first10k.First < 0 ? -1 : first10k.Second - first10k.First, 15,
           "ms", std::to_string(first10k.Second) + " ms");
  const double first100k = firstFrame(dravont(s, form100k), ready, 5);
  r.AtMost("first frame, 100,000 plain fields", first100k, 150, "ms");

  r.AtMost("memory per plain field", HeapBytesPerField(generate(100000, plainLine), 100000), 300,
           "B");
  r.AtMost("memory per realistic field", HeapBytesPerField(generate(100000, realisticLine), 100000),
           600, "B");

  const std::string f2 = "\x1bOQ";  // SS3 Q: F2
  r.AtMost("exit after F2, 10,000 fields", exitTime(dravont(s, form10k), ready, f2, s.Runs), 5,
           "ms");
  r.AtMost("exit after F2, 100,000 fields", exitTime(dravont(s, form100k), ready, f2, 5), 25, "ms");

  SpawnOptions piped = dravont(s, "");
  piped.Argv = {s.Dravont};
  piped.StdinFile = form100k;
  // In turns with the same file named on the command line, for the same
  // reason as the starts above.
  const PairedFrames loads =
      pairedFirstFrames(dravont(s, form100k), piped, ready, std::max(9, s.Runs));
  r.AtMost("piped load / file load, 100,000 fields", loads.Ratio, 1.1, "x",
           std::to_string(loads.Second) + " ms piped");

  const KeySeries typed = keySeries(dravont(s, s.Example), ready, "x", 9);
  r.AtMost("bytes per typed character", Median(typed.Bytes), 40, "B");
  const KeySeries moves = keySeries(dravont(s, s.Example), ready, "\t", 9);
  r.AtMost("bytes per focus move, example form (median)", Median(moves.Bytes), 600, "B");
  const KeySeries scrolls = keySeries(dravont(s, form10k), ready, "\t", 15);
  r.AtMost("bytes per scrolling tab, 10,000 fields", Median(scrolls.Bytes), 300, "B");
  r.AtMost("bytes while idle for 1 s", idleBytes(dravont(s, s.Example), ready), 0, "B");
  r.SyncMarks("frames inside synchronized-output marks",
              {&typed.Outputs, &moves.Outputs, &scrolls.Outputs});

  r.AtMost("key in a 10,000-line text area (CPU)", TextAreaKeyCpuMs(10000), 0.1, "ms");

  const KeySeries small = keySeries(dravont(s, form5), ready, "\t", 15);
  const KeySeries large = keySeries(dravont(s, form100k), ready, "\t", 15);
  const double smallMs = Median(small.FirstByteMs);
  const double largeMs = Median(large.FirstByteMs);
  r.AtMost("key latency, 100,000 fields vs 5 (limit 2x + 1 ms)", largeMs, 2 * smallMs + 1, "ms",
           std::to_string(smallMs) + " ms at 5");
  r.AtMost("Esc to exit, example form", exitTime(dravont(s, s.Example), ready, "\x1b", s.Runs), 50,
           "ms");
}

// The same figures for dialog --form, as a reference beside the targets.
void measureDialog(const Setup& s, Report& r) {
  for (const int n : {9, 10000}) {
    std::string args = "--form \"Formulario\" 24 80 16\n";
    for (int i = 0; i < n; ++i) {
      args += "\"Campo " + std::to_string(i) + "\" " + std::to_string(i + 1) + " 1 \"valor " +
              std::to_string(i) + "\" " + std::to_string(i + 1) + " 20 30 0\n";
    }
    SpawnOptions opts;
    opts.Argv = {"dialog", "--file", writeForm(s, "dialog" + std::to_string(n) + ".args", args)};
    opts.UiOnStdout = true;  // dialog draws on standard output
    opts.StdoutPath = s.Dir + "/dialog-answers.txt";
    const std::string ready = "ancel";
    const std::string size = n == 9 ? "9 fields" : "10,000 fields";
    r.Info("dialog: first frame, " + size, firstFrame(opts, ready, s.Runs), "ms");
    r.Info("dialog: exit after Enter, " + size, exitTime(opts, ready, "\r", s.Runs), "ms");
    if (n == 9) {
      // dialog puts the keypad in application mode: down is SS3 B.
      r.Info("dialog: bytes per typed character", Median(keySeries(opts, ready, "x", 9).Bytes),
             "B");
      r.Info("dialog: bytes per focus move", Median(keySeries(opts, ready, "\x1bOB", 9).Bytes),
             "B");
    }
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  bench::Setup s;
  for (int i = 1; i + 1 < argc || (i < argc && std::string(argv[i]) == "--dialog"); ++i) {
    const std::string arg = argv[i];
    if (arg == "--dialog") {
      s.Dialog = true;
    } else if (arg == "--dravont") {
      s.Dravont = argv[++i];
    } else if (arg == "--floor") {
      s.Floor = argv[++i];
    } else if (arg == "--example") {
      s.Example = argv[++i];
    } else if (arg == "--runs") {
      s.Runs = std::atoi(argv[++i]);
    }
  }
  if (s.Dravont.empty() || s.Floor.empty() || s.Example.empty()) {
    std::fprintf(stderr,
                 "usage: targets --dravont BIN --floor BIN --example FILE [--runs N] "
                 "[--dialog]\n");
    return 2;
  }
  char dir[] = "/tmp/dravont-targets.XXXXXX";
  if (::mkdtemp(dir) == nullptr) {
    return 1;
  }
  s.Dir = dir;
  bench::Report report;
  bench::measure(s, report);
  if (s.Dialog) {
    bench::measureDialog(s, report);
  }
  std::system(("rm -rf '" + s.Dir + "'").c_str());
  return report.Print();
}
