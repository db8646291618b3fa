// Key handling and the other messages of the form. A key is looked up in
// three stages: global keys, then the buttons' keys when a button has the
// focus, then the keys of the focused field's type. Keys are matched by name.
#include <string_view>
#include <variant>

#include "tui/model.h"
#include "tui/widget_kind.h"

namespace dravont::tui {
namespace {

// Matches the Summary layout of render_field, which draws no option list, so fzf becomes the way
// to pick.
bool hasManyOptions(const field::Field& f) {
  return f.Options.size() > MaxListedOptions;
}

// For a short list, enter is not taken here: a select then moves to the next field, and a
// multiselect toggles the option under the cursor.
bool opensSelector(const field::Field& f, std::string_view name) {
  return hasManyOptions(f) && (name == "enter" || name == "f3" || name == "ctrl+f");
}

// Stops at either end instead of wrapping. With 3 options and SelectIdx 2, a step of +1 gives 3
// and nothing changes. From SelectIdx -1 (none chosen), +1 picks option 0 and -1 is ignored. Value
// takes the option's Key, not its Label.
void moveSelection(field::Field& f, int step) {
  const std::int64_t next = f.SelectIdx + step;
  if (next < 0 || next >= static_cast<std::int64_t>(f.Options.size())) {
    return;
  }
  f.SelectIdx = next;
  f.Value = f.Options[static_cast<std::size_t>(next)].Key;
  f.Validate();
}

// Moves only the multiselect's cursor. Value and the checked states stay as they are, so nothing
// is validated.
void moveCursor(field::Field& f, int step) {
  const std::int64_t next = f.SelectIdx + step;
  if (next >= 0 && next < static_cast<std::int64_t>(f.Options.size())) {
    f.SelectIdx = next;
  }
}

// With the cursor off the options (SelectIdx -1 or past the end) nothing flips. After a flip,
// MultiValue and Value are rebuilt before validation sees them.
void toggleChecked(field::Field& f) {
  if (f.SelectIdx < 0 || f.SelectIdx >= static_cast<std::int64_t>(f.Options.size())) {
    return;
  }
  bool& checked = f.EditMultiState()[f.SelectIdx];  // a missing entry counts as unchecked
  checked = !checked;
  syncMultiSelectValues(f);
  f.Validate();
}

// Value is rebuilt from the new state, so it always follows ToggleState.
void flipToggle(field::Field& f) {
  f.ToggleState = !f.ToggleState;
  f.Value = f.GetFormattedValue();
  f.Validate();
}

}  // namespace

std::optional<term::Cmd> Model::Init() {
  // The text cursor does not blink and nothing redraws on a timer.
  return std::nullopt;
}

std::optional<term::Cmd> Model::Update(const term::Msg& msg) {
  if (const auto* key = std::get_if<term::KeyMsg>(&msg)) {
    return handleKey(*key);
  }
  if (const auto* size = std::get_if<term::WindowSizeMsg>(&msg)) {
    TermWidth = size->Width;
    TermHeight = size->Height;
    fitTextareas();
    updateViewport();
    return std::nullopt;
  }
  // Any message that is neither a key nor a size is taken as a CustomMsg; std::get throws for any
  // other alternative. A payload of another type is ignored.
  const auto& custom = std::get<term::CustomMsg>(msg);
  if (const auto* edited = std::any_cast<editorFinishedMsg>(&custom.Payload)) {
    handleEditorFinished(*edited);
  } else if (const auto* chosen = std::any_cast<fzfFinishedMsg>(&custom.Payload)) {
    handleFzfFinished(*chosen);
  }
  return std::nullopt;
}

// Global keys come first, so F2, Esc, Tab and paging work even inside a text area that would
// otherwise take them.
std::optional<term::Cmd> Model::handleKey(const term::KeyMsg& key) {
  const std::string_view name = key.Name;
  if (name == "f2") {
    return submit();
  }
  if (name == "esc" || name == "ctrl+c") {
    return cancel();
  }
  if (name == "tab" || name == "shift+tab") {
    name == "tab" ? nextField() : prevField();
    return std::nullopt;
  }
  if (name == "pgup" || name == "pgdown") {
    scrollPage(name == "pgup" ? -1 : +1);
    return std::nullopt;
  }
  const bool onField = isFieldIndex(FocusedIdx);
  // Checked before handleFieldKey, because that hands every key of a text area to the widget.
  if ((name == "ctrl+e" || name == "f10") && onField && usesTextArea(Fields[FocusedIdx]->Type)) {
    return openExternalEditor(static_cast<std::size_t>(FocusedIdx));
  }
  if (onField) {
    return handleFieldKey(key);
  }
  // Reached only when a button has the focus. Left and right swap between the two buttons, from
  // accept to cancel and back.
  if (name == " " || name == "enter") {
    if (FocusedIdx == acceptBtnIndex()) {
      return submit();
    }
    if (FocusedIdx == cancelBtnIndex()) {
      return cancel();
    }
  } else if (name == "left" || name == "right") {
    setFocus(FocusedIdx == acceptBtnIndex() ? cancelBtnIndex() : acceptBtnIndex());
  } else if (name == "up") {
    prevField();
  } else if (name == "down") {
    nextField();
  }
  return std::nullopt;
}

// Text areas take every key, up, down and enter included, so the arrows move within the text. Long
// lists claim enter for fzf before enter can mean next field.
std::optional<term::Cmd> Model::handleFieldKey(const term::KeyMsg& key) {
  const std::string_view name = key.Name;
  const auto idx = static_cast<std::size_t>(FocusedIdx);
  field::Field& f = *Fields[idx];
  if (usesTextArea(f.Type)) {
    return passToWidget(key);
  }
  if (f.Type == field::TypeLabel) {
    return std::nullopt;
  }
  const bool isList = f.Type == field::TypeSelect || f.Type == field::TypeMultiSelect;
  if (isList && opensSelector(f, name)) {
    return openFzfSelector(idx);
  }
  if (name == "up") {
    prevField();
    return std::nullopt;
  }
  if (name == "down") {
    nextField();
    return std::nullopt;
  }
  // A multiselect handles enter before the generic enter branch below, which would move the focus
  // on.
  if (f.Type == field::TypeMultiSelect) {
    if (name == " " || name == "x" || name == "enter") {
      toggleChecked(f);
    } else if (name == "left" || name == "right") {
      moveCursor(f, name == "left" ? -1 : +1);
    }
    return std::nullopt;
  }
  if (name == "enter") {
    nextField();
    return std::nullopt;
  }
  if (f.Type == field::TypeSelect) {
    if (name == "left" || name == "right") {
      moveSelection(f, name == "left" ? -1 : +1);
    }
    return std::nullopt;
  }
  if (f.Type == field::TypeToggle) {
    if (name == " " || name == "left" || name == "right") {
      flipToggle(f);
    }
    return std::nullopt;
  }
  // What is left is a single-line input field.
  return passToWidget(key);
}

std::optional<term::Cmd> Model::passToWidget(const term::KeyMsg& key) {
  const auto idx = static_cast<std::size_t>(FocusedIdx);
  field::Field& f = *Fields[idx];
  // Validated after every key, even one that changed nothing, so the
  // message shows or clears at once.
  if (usesTextArea(f.Type)) {
    // A long text is copied over the old one's storage and not counted again.
    Textareas[idx].Update(key);
    Textareas[idx].CopyValueTo(f.Value);
    f.Validate(Textareas[idx].CharCount());
    return std::nullopt;
  }
  Inputs[idx].Update(key);
  f.Value = Inputs[idx].Value();
  f.Validate();
  return std::nullopt;
}

std::optional<term::Cmd> Model::submit() {
  // On failure, validateAll has already moved the focus to the first invalid field. The form keeps
  // running with the status line set.
  if (validateAll()) {
    Submitted = true;
    return term::QuitCmd{};
  }
  StatusMsg = "❌ Existen errores en la validación. Por favor revíselos.";
  return std::nullopt;
}

// Skips validation, so Esc and Ctrl+C quit even with invalid fields.
std::optional<term::Cmd> Model::cancel() {
  Canceled = true;
  return term::QuitCmd{};
}

}  // namespace dravont::tui
