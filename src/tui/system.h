// What the form needs from the operating system to hand a field to an
// external program: environment variables, PATH lookups and the temporary
// file of the editor. The driver gives the real one; tests give a fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/result.h"

namespace dravont::tui {

class System {
 public:
  virtual ~System() = default;
  // The value of an environment variable, or empty when unset.
  virtual std::string Getenv(std::string_view name) const = 0;
  // The full path of a program found in the directories of PATH.
  virtual std::optional<std::string> LookPath(std::string_view name) const = 0;
  // Creates a new file exclusively, mode 0600, in `dir`, named
  // prefix + random digits + suffix; returns its path.
  virtual text::Result<std::string> CreateTemp(std::string_view dir, std::string_view prefix,
                                               std::string_view suffix) = 0;
  // Replaces a file's content.
  virtual text::Result<text::Ok> WriteFile(const std::string& path, std::string_view data) = 0;
  // Reads a whole file.
  virtual text::Result<std::string> ReadFile(const std::string& path) = 0;
  // Deletes a file.
  virtual void RemoveFile(const std::string& path) = 0;
};

}  // namespace dravont::tui
