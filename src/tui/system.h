// What the form needs from the operating system to hand a field to an
// external program: environment variables, PATH lookups and the temporary
// file of the editor. The driver gives the real one; tests give a fake.
// The editor's round trip over it (which editor, the temporary file, the
// text read back) is shared by the form and the line-by-line mode.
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

// Said when the editor's temporary file cannot be made; the editor does not start.
inline constexpr std::string_view EditorTempFailedMsg =
    "Error al crear archivo temporal para el editor.";
// Said when the editor ended well and its text was taken back.
inline constexpr std::string_view EditorDoneMsg = "Texto actualizado desde el editor externo.";

// The editor to run: `fieldEditor` (the field's own), EDITOR, VISUAL, the first
// of vim, mcedit and nano found in PATH, else vi. One program name, never split.
std::string ChooseEditor(const System* sys, std::string_view fieldEditor);
// A new temporary file for the editor (in TMPDIR, else /tmp) holding `text`;
// its path, or an error when it cannot be made (a failed write is ignored).
text::Result<std::string> CreateEditorFile(System* sys, std::string_view text);
// The edited text without its trailing line breaks, or none when the file
// cannot be read; the file is deleted either way. Call only after a good edit,
// so that a failed one leaves the file behind.
std::optional<std::string> TakeEditedText(System* sys, const std::string& path);

}  // namespace dravont::tui
