#include "targets_report.h"

#include <cstdio>

namespace bench {

namespace {

// CSI ? 2026 h / l: the synchronized-output marks around a frame.
constexpr const char* beginSync = "\x1b[?2026h";
constexpr const char* endSync = "\x1b[?2026l";

// More than one line: the answer moves between rows (a line feed, or a
// cursor move up, down or to a row: CSI n A, CSI n B, CSI row;col H) more
// than twice, which a change within one line (there and back) never needs.
bool multiLine(const std::string& out) {
  std::size_t moves = 0;
  for (std::size_t at = 0; at < out.size(); ++at) {
    if (out[at] == '\n') {
      ++moves;
    } else if (out.compare(at, 2, "\x1b[") == 0) {
      std::size_t end = at + 2;
      while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) {
        ++end;
      }
      if (end < out.size() && (out[end] == 'A' || out[end] == 'B' || out[end] == 'H')) {
        ++moves;
      }
    }
  }
  return moves > 2;
}

bool insideMarks(const std::string& out) {
  const std::size_t begin = out.find(beginSync);
  const std::size_t end = out.rfind(endSync);
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    return false;
  }
  const std::size_t firstLf = out.find('\n');
  const std::size_t lastLf = out.rfind('\n');
  return firstLf == std::string::npos || (firstLf > begin && lastLf < end);
}

}  // namespace

void Report::Info(const std::string& name, double value, const std::string& unit) {
  std::printf("  info  %-52s %10.3f %-3s\n", name.c_str(), value, unit.c_str());
  std::fflush(stdout);
}

void Report::AtMost(const std::string& name, double value, double limit, const std::string& unit,
                    const std::string& note) {
  const bool pass = value >= 0 && value <= limit;
  (pass ? passed_ : failed_)++;
  std::printf("  %s  %-52s %10.3f %-3s (limit %g%s%s)\n", pass ? "PASS" : "FAIL", name.c_str(),
              value, unit.c_str(), limit, note.empty() ? "" : "; ", note.c_str());
  std::fflush(stdout);
}

void Report::SyncMarks(const std::string& name,
                       const std::vector<const std::vector<std::string>*>& outputs) {
  int frames = 0;
  int inside = 0;
  for (const auto* series : outputs) {
    for (const std::string& out : *series) {
      if (multiLine(out)) {
        ++frames;
        inside += insideMarks(out) ? 1 : 0;
      }
    }
  }
  const bool pass = frames > 0 && inside == frames;
  (pass ? passed_ : failed_)++;
  std::printf("  %s  %-52s %6d of %d frames\n", pass ? "PASS" : "FAIL", name.c_str(), inside,
              frames);
  std::fflush(stdout);
}

int Report::Print() const {
  std::printf("targets: %d met, %d not met\n", passed_, failed_);
  return 0;
}

}  // namespace bench
