// The form's System on the real operating system: environment variables,
// PATH lookups and temporary files.
#pragma once

#include "tui/system.h"

namespace dravont::term::posix {

class PosixSystem : public tui::System {
 public:
  std::string Getenv(std::string_view name) const override;
  std::optional<std::string> LookPath(std::string_view name) const override;
  text::Result<std::string> CreateTemp(std::string_view dir, std::string_view prefix,
                                       std::string_view suffix) override;
  text::Result<text::Ok> WriteFile(const std::string& path, std::string_view data) override;
  text::Result<std::string> ReadFile(const std::string& path) override;
  void RemoveFile(const std::string& path) override;
};

// The full path of `name` in the directories of `path` (a PATH value); a
// name with a slash is returned as it is when it names an executable file.
std::optional<std::string> LookPathIn(std::string_view name, std::string_view path);

}  // namespace dravont::term::posix
