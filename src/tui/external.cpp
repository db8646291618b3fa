// Handing a field to a program outside the form: a text area to a text
// editor through a temporary file, a long option list to fzf. Each round
// trip is a command for the event loop and a message that brings the outcome
// back. Everything from the system comes through Sys; without one, nothing is
// installed and no temporary file can be made.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "text/utf8.h"
#include "tui/model.h"

namespace dravont::tui {
namespace {

constexpr std::string_view TempPrefix = "dravont_";
constexpr std::string_view TempSuffix = ".txt";
constexpr std::string_view DefaultTempDir = "/tmp";
constexpr std::string_view FallbackEditor = "vi";

std::string getenvOf(const System* sys, std::string_view name) {
  return sys == nullptr ? std::string() : sys->Getenv(name);
}

std::optional<std::string> lookPathOf(const System* sys, std::string_view name) {
  return sys == nullptr ? std::nullopt : sys->LookPath(name);
}

// fzf shows the label (second column) and prints the whole line back, so the
// key can be read from it.
std::string fzfInput(const field::Field& f) {
  std::string input;
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    if (i > 0) {
      input += '\n';
    }
    input += f.Options[i].Key;
    input += '\t';
    input += f.Options[i].Label;
  }
  return input;
}

std::vector<std::string> fzfArgs(const field::Field& f) {
  std::vector<std::string> args = {"--height=40%", "--reverse", "--delimiter=\t", "--with-nth=2"};
  if (f.Type == field::TypeMultiSelect) {
    args.emplace_back("-m");
    args.emplace_back("--prompt=Seleccione opciones (Tab para marcar, Enter para confirmar): ");
  } else {
    args.emplace_back("--prompt=Seleccione una opción: ");
  }
  return args;
}

// The keys in fzf's output: the text before the first tab of each line.
std::vector<std::string> chosenKeys(std::string_view output) {
  std::vector<std::string> keys;
  std::string_view rest = text::TrimSpace(output);
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    const std::string_view line = rest.substr(0, eol);
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    if (std::string_view key = line.substr(0, line.find('\t')); !key.empty()) {
      keys.emplace_back(key);
    }
  }
  return keys;
}

void selectByKey(field::Field& f, const std::string& key) {
  f.Value = key;
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    if (f.Options[i].Key == key) {
      f.SelectIdx = static_cast<std::int64_t>(i);
      return;
    }
  }
}

void checkByKeys(field::Field& f, const std::vector<std::string>& keys) {
  const std::unordered_set<std::string_view> wanted(keys.begin(), keys.end());
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    // Options that share a key are all checked.
    f.EditMultiState()[static_cast<std::int64_t>(i)] = wanted.count(f.Options[i].Key) > 0;
  }
  syncMultiSelectValues(f);
}

}  // namespace

std::string ChooseEditor(const System* sys, std::string_view fieldEditor) {
  if (!fieldEditor.empty()) {
    return std::string(fieldEditor);
  }
  for (std::string_view var : {"EDITOR", "VISUAL"}) {
    if (std::string value = getenvOf(sys, var); !value.empty()) {
      return value;
    }
  }
  for (std::string_view name : {"vim", "mcedit", "nano"}) {
    if (lookPathOf(sys, name)) {
      return std::string(name);
    }
  }
  return std::string(FallbackEditor);
}

text::Result<std::string> CreateEditorFile(System* sys, std::string_view text) {
  if (sys == nullptr) {
    return text::Error{"no temporary directory"};
  }
  std::string dir = sys->Getenv("TMPDIR");
  if (dir.empty()) {
    dir = DefaultTempDir;
  }
  text::Result<std::string> path = sys->CreateTemp(dir, TempPrefix, TempSuffix);
  if (path) {
    // A failed write is not fatal: the editor opens whatever the file holds.
    (void)sys->WriteFile(*path, text);
  }
  return path;
}

std::optional<std::string> TakeEditedText(System* sys, const std::string& path) {
  if (sys == nullptr) {
    return std::nullopt;
  }
  text::Result<std::string> read = sys->ReadFile(path);
  sys->RemoveFile(path);
  if (!read) {
    return std::nullopt;
  }
  std::string_view edited = *read;
  while (!edited.empty() && (edited.back() == '\n' || edited.back() == '\r')) {
    edited.remove_suffix(1);
  }
  return std::string(edited);
}

std::optional<term::Cmd> Model::openExternalEditor(std::size_t idx) {
  const field::Field& f = *Fields[idx];
  std::string editor = ChooseEditor(Sys.get(), f.EditorCmd());
  text::Result<std::string> temp = CreateEditorFile(Sys.get(), f.Value);
  if (!temp) {
    StatusMsg = EditorTempFailedMsg;
    return std::nullopt;
  }
  std::string path = std::move(temp).value();
  term::ExecCmd cmd;
  cmd.Program = std::move(editor);
  cmd.Args = {path};
  cmd.Done = [path, fieldIdx = static_cast<std::int64_t>(idx)](const term::ExecOutcome& out) {
    return term::Msg(term::CustomMsg{editorFinishedMsg{out.Err, path, fieldIdx}});
  };
  return cmd;
}

std::optional<term::Cmd> Model::openFzfSelector(std::size_t idx) {
  const field::Field& f = *Fields[idx];
  std::string input = fzfInput(f);
  std::optional<std::string> fzf = lookPathOf(Sys.get(), "fzf");
  if (!fzf) {
    StatusMsg = "fzf no está instalado en el sistema para búsqueda avanzada.";
    return std::nullopt;
  }
  term::ExecCmd cmd;
  cmd.Program = std::move(*fzf);
  cmd.Args = fzfArgs(f);
  cmd.Stdin = std::move(input);
  cmd.CaptureStdout = true;
  cmd.Done = [fieldIdx = static_cast<std::int64_t>(idx)](const term::ExecOutcome& out) {
    fzfFinishedMsg msg;
    msg.fieldIdx = fieldIdx;
    if (out.Err) {
      msg.err = out.Err;
    } else {
      msg.selected = chosenKeys(out.Output);
    }
    return term::Msg(term::CustomMsg{std::move(msg)});
  };
  return cmd;
}

void Model::handleEditorFinished(const editorFinishedMsg& msg) {
  if (msg.err || msg.tempPath.empty()) {
    // The file stays, so an edit is not lost when the editor failed.
    return;
  }
  std::optional<std::string> edited = TakeEditedText(Sys.get(), msg.tempPath);
  if (edited && isFieldIndex(msg.fieldIdx)) {
    Fields[msg.fieldIdx]->Value = *edited;
    Textareas[msg.fieldIdx].SetValue(*edited);
  }
  StatusMsg = EditorDoneMsg;
}

void Model::handleFzfFinished(const fzfFinishedMsg& msg) {
  if (msg.err || msg.selected.empty() || !isFieldIndex(msg.fieldIdx)) {
    return;
  }
  field::Field& f = *Fields[msg.fieldIdx];
  if (f.Type == field::TypeSelect) {
    selectByKey(f, msg.selected.front());
  } else if (f.Type == field::TypeMultiSelect) {
    checkByKeys(f, msg.selected);
  }
  f.Validate();
  StatusMsg = "Selección actualizada con éxito.";
}

void syncMultiSelectValues(field::Field& f) {
  f.MultiValue.clear();
  const auto count = static_cast<std::int64_t>(f.Options.size());
  // The map is ordered by option index, so the keys come in option order.
  for (const auto& [optionIdx, checked] : f.MultiState()) {
    if (checked && optionIdx >= 0 && optionIdx < count) {
      f.MultiValue.push_back(f.Options[static_cast<std::size_t>(optionIdx)].Key);
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < f.MultiValue.size(); ++i) {
    if (i > 0) {
      joined += ',';
    }
    joined += f.MultiValue[i];
  }
  f.Value = std::move(joined);
}

}  // namespace dravont::tui
