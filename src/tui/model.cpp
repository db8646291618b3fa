// Building the form model and moving the focus around its ring of slots.
#include "tui/model.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "tui/widget_kind.h"

namespace dravont::tui {
namespace {

constexpr std::size_t InputCharLimit = 256;
constexpr int InputWidth = 40;
constexpr char32_t PasswordBullet = U'\u2022';

// `text` with every `from` replaced by `to`, scanning left to right once.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t hit = text.find(from); hit != std::string_view::npos;
       hit = text.find(from, pos)) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

// A definition line cannot hold a real line break, so a text area's starting
// text writes them as escapes; the CR LF form first, so it gives one break.
std::string convertLineEscapes(std::string_view text) {
  return replaceAll(replaceAll(text, "\\r\\n", "\n"), "\\n", "\n");
}

void configureTextInput(widgets::TextInput& input, const field::Field& f) {
  input.SetCharLimit(InputCharLimit);
  input.SetWidth(InputWidth);
  if (f.Type == field::TypePassword) {
    input.SetEchoMode(widgets::EchoMode::Password);
    input.SetEchoCharacter(PasswordBullet);
  } else if (f.Type == field::TypeNumber) {
    input.SetPlaceholder("Ingrese número");
  } else if (f.Type == field::TypeDate) {
    input.SetPlaceholder("AAAA-MM-DD");
  }
  input.SetValue(f.Value);
}

void configureTextArea(widgets::TextArea& area, field::Field& f, int termWidth) {
  if (f.Value.find('\\') != std::string::npos) {
    f.Value = convertLineEscapes(f.Value);
  }
  area.SetWidth(textareaWidthFor(termWidth));
  area.SetHeight(TextareaHeight);
  area.SetShowLineNumbers(false);
  area.SetValue(f.Value);
}

// `x` mod `m` in 0..m-1, also for negative `x`.
std::int64_t wrap(std::int64_t x, std::int64_t m) {
  return ((x % m) + m) % m;
}

}  // namespace

Model NewModel(field::FieldList fields, std::string_view title, std::shared_ptr<System> sys) {
  Model m;
  m.Title = title.empty() ? std::string("Formulario") : std::string(title);
  m.Fields = std::move(fields);
  m.Sys = std::move(sys);
  const std::size_t n = m.Fields.size();
  m.Inputs.resize(n);
  m.Textareas.resize(n);
  // A single-line input is configured when its field first takes the focus;
  // until then the field is drawn through a stand-in (inputFor).
  m.InputReady.assign(n, false);
  m.InputPrefix.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    field::Field& f = *m.Fields[i];
    if (usesTextArea(f.Type)) {
      configureTextArea(m.Textareas[i], f, m.TermWidth);
    }
    m.InputPrefix[i + 1] = m.InputPrefix[i] + (f.Type == field::TypeLabel ? 0 : 1);
  }
  m.adjustFocusToNavigable(0, +1);
  return m;
}

std::int64_t Model::totalFocusable() const {
  return static_cast<std::int64_t>(Fields.size()) + 2;
}

std::int64_t Model::acceptBtnIndex() const {
  return static_cast<std::int64_t>(Fields.size());
}

std::int64_t Model::cancelBtnIndex() const {
  return static_cast<std::int64_t>(Fields.size()) + 1;
}

bool Model::isFieldIndex(std::int64_t idx) const {
  return idx >= 0 && idx < static_cast<std::int64_t>(Fields.size());
}

void Model::nextField() {
  adjustFocusToNavigable(wrap(FocusedIdx + 1, totalFocusable()), +1);
}

void Model::prevField() {
  adjustFocusToNavigable(wrap(FocusedIdx - 1, totalFocusable()), -1);
}

void Model::adjustFocusToNavigable(std::int64_t startIdx, int dir) {
  const std::int64_t total = totalFocusable();
  for (std::int64_t tries = 0; tries < total; ++tries) {
    if (!isFieldIndex(startIdx) || Fields[startIdx]->Type != field::TypeLabel) {
      break;
    }
    startIdx = wrap(startIdx + dir, total);
  }
  // After n+2 tries the search has reached a button, which always qualifies.
  setFocus(startIdx);
}

void Model::setFocus(std::int64_t targetIdx) {
  if (isFieldIndex(FocusedIdx)) {
    field::Field& f = *Fields[FocusedIdx];
    f.Focused = false;
    if (usesTextInput(f.Type)) {
      Inputs[FocusedIdx].Blur();
    } else if (usesTextArea(f.Type)) {
      Textareas[FocusedIdx].Blur();
    }
  }
  FocusedIdx = targetIdx;
  if (isFieldIndex(targetIdx)) {
    field::Field& f = *Fields[targetIdx];
    f.Focused = true;
    if (usesTextInput(f.Type)) {
      readyInput(static_cast<std::size_t>(targetIdx));
      Inputs[targetIdx].Focus();
    } else if (usesTextArea(f.Type)) {
      Textareas[targetIdx].Focus();
    }
  }
  updateViewport();
}

void Model::fitTextareas() {
  const int width = textareaWidthFor(TermWidth);
  for (std::size_t i = 0; i < Fields.size() && i < Textareas.size(); ++i) {
    if (usesTextArea(Fields[i]->Type)) {
      Textareas[i].SetWidth(width);
    }
  }
}

bool Model::validateAll() {
  std::int64_t firstInvalid = -1;
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    // Every field is validated, so that each invalid one shows its message.
    if (!Fields[i]->Validate() && firstInvalid < 0) {
      firstInvalid = static_cast<std::int64_t>(i);
    }
  }
  if (firstInvalid >= 0) {
    setFocus(firstInvalid);
  }
  return firstInvalid < 0;
}

bool Model::inputReady(std::size_t idx) const {
  // A model built by hand has no flags: its inputs are taken as configured.
  return idx >= InputReady.size() || InputReady[idx];
}

void Model::readyInput(std::size_t idx) {
  if (!inputReady(idx)) {
    configureTextInput(Inputs[idx], *Fields[idx]);
    InputReady[idx] = true;
  }
}

const widgets::TextInput& Model::inputFor(std::size_t idx, widgets::TextInput& scratch) const {
  if (inputReady(idx)) {
    return Inputs[idx];
  }
  // Exactly what the configured input would show: it was never focused, so
  // it holds the field's value with the cursor at its end.
  configureTextInput(scratch, *Fields[idx]);
  return scratch;
}

std::int64_t Model::inputFieldsBefore(std::int64_t idx) const {
  const auto n = static_cast<std::int64_t>(Fields.size());
  const std::int64_t end = idx < 0 ? 0 : (idx > n ? n : idx);
  if (InputPrefix.size() == Fields.size() + 1) {
    return InputPrefix[end];
  }
  // A model not built by NewModel has no prefix counts: count directly.
  std::int64_t count = 0;
  for (std::int64_t i = 0; i < end; ++i) {
    count += Fields[i]->Type == field::TypeLabel ? 0 : 1;
  }
  return count;
}

}  // namespace dravont::tui
