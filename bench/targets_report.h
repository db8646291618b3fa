// The benchmark's report: one line per target with its measured value, its
// limit and PASS or FAIL, and reference figures without a verdict.
#pragma once

#include <string>
#include <vector>

namespace bench {

class Report {
 public:
  // A figure printed for comparison only.
  void Info(const std::string& name, double value, const std::string& unit);

  // A target met when `value` is at most `limit`; a negative value means the
  // measurement failed and counts as FAIL. `note` adds context.
  void AtMost(const std::string& name, double value, double limit, const std::string& unit,
              const std::string& note = "");

  // Every key's answer of more than one line must lie inside the
  // synchronized-output marks.
  void SyncMarks(const std::string& name,
                 const std::vector<const std::vector<std::string>*>& outputs);

  // Prints the closing count; the process's exit status (always 0: the
  // benchmark reports, it does not judge the build).
  int Print() const;

 private:
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace bench
