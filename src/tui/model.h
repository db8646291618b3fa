// The interactive form: its whole state (Model), the focus ring over fields
// and buttons, key handling (Update), the scrolling window, the screen (View)
// and each field's block (renderField). The model is plain data driven by
// messages: it never touches the terminal, and what it needs from the system
// for external programs comes through the System it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "field/field.h"
#include "term/program.h"
#include "tui/system.h"
#include "widgets/text_area.h"
#include "widgets/text_input.h"

namespace dravont::tui {

// Reported when the external editor has ended.
struct editorFinishedMsg {
  std::optional<std::string> err;  // empty when the editor ended with status 0
  std::string tempPath;
  std::int64_t fieldIdx = 0;
};

// Reported when fzf has ended.
struct fzfFinishedMsg {
  std::int64_t fieldIdx = 0;
  std::vector<std::string> selected;  // the chosen keys, in output order
  std::optional<std::string> err;
};

class Model : public term::Model {
 public:
  std::string Title;
  field::FieldList Fields;
  std::vector<widgets::TextInput> Inputs;
  std::vector<widgets::TextArea> Textareas;
  std::int64_t FocusedIdx = 0;
  std::int64_t ScrollTop = 0;
  int TermWidth = 80;
  int TermHeight = 24;
  bool Submitted = false;
  bool Canceled = false;
  std::string StatusMsg;

  // Where environment variables, PATH lookups and temporary files come from;
  // the real system unless a test gives another.
  std::shared_ptr<System> Sys;

  // term::Model
  std::optional<term::Cmd> Init() override;
  std::optional<term::Cmd> Update(const term::Msg& msg) override;
  std::string View() const override;

  // Focus ring: slots 0..n-1 are the fields, n the accept button, n+1 cancel.
  std::int64_t totalFocusable() const;
  std::int64_t acceptBtnIndex() const;
  std::int64_t cancelBtnIndex() const;
  bool isFieldIndex(std::int64_t idx) const;
  void nextField();
  void prevField();
  void adjustFocusToNavigable(std::int64_t startIdx, int dir);
  void setFocus(std::int64_t targetIdx);
  // Validates every field; moves the focus to the first invalid one.
  // True when all are valid.
  bool validateAll();

  // Gives every text area the width the terminal's width allows.
  void fitTextareas();

  // Scrolling window.
  int lineBudget() const;
  void updateViewport();
  void scrollPage(int direction);

  // One field's block of lines, and its height (its line breaks plus one,
  // plus the empty line the screen puts after every non-label field).
  std::string renderField(std::size_t idx) const;
  int fieldHeight(std::size_t idx) const;

  // External programs: the command that runs them, or none when they cannot
  // start (the status line then says why).
  std::optional<term::Cmd> openExternalEditor(std::size_t idx);
  std::optional<term::Cmd> openFzfSelector(std::size_t idx);

  // Number of input (non-label) fields with an index below `idx`.
  std::int64_t inputFieldsBefore(std::int64_t idx) const;
  // Prefix counts of input fields, filled by NewModel: InputPrefix[i] is the
  // number of input fields among the first i fields.
  std::vector<std::int64_t> InputPrefix;
  // Whether the single-line input of each field has been configured; inputs
  // are configured when their field first takes the focus. Empty in a model
  // not built by NewModel, whose inputs count as configured.
  std::vector<bool> InputReady;

  // The single-line input of field `idx` as the form shows it: the field's
  // own once configured, else `scratch` configured from the field.
  const widgets::TextInput& inputFor(std::size_t idx, widgets::TextInput& scratch) const;

 private:
  bool inputReady(std::size_t idx) const;
  void readyInput(std::size_t idx);
  std::optional<term::Cmd> handleKey(const term::KeyMsg& key);
  std::optional<term::Cmd> handleFieldKey(const term::KeyMsg& key);
  std::optional<term::Cmd> passToWidget(const term::KeyMsg& key);
  std::optional<term::Cmd> submit();
  std::optional<term::Cmd> cancel();
  void handleEditorFinished(const editorFinishedMsg& msg);
  void handleFzfFinished(const fzfFinishedMsg& msg);
};

// The initial form model for `fields` under `title` ("Formulario" when empty).
Model NewModel(field::FieldList fields, std::string_view title,
               std::shared_ptr<System> sys = nullptr);

// Puts `indent` in front of every non-empty line of `text`.
std::string indentLines(std::string_view text, std::string_view indent);

// Rebuilds MultiValue and Value of a multiselect field from MultiState.
void syncMultiSelectValues(field::Field& f);

}  // namespace dravont::tui
