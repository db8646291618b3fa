// One answer line into one field, with the form's own effects: typed text
// goes through the field's input widget (its limit, its dropping of control
// characters), a choice moves SelectIdx as the arrows would, a multiselect's
// checks are rebuilt by syncMultiSelectValues, and a toggle's Value follows
// its state as a flip leaves it. Every answer ends in the field's Validate.
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plain/ask.h"
#include "term/key.h"
#include "text/utf8.h"

namespace dravont::plain {
namespace {

text::Result<text::Ok> validated(field::Field& f) {
  return f.Validate();
}

// Option `word` names: a number from 1, else the first option with that key.
std::optional<std::size_t> optionIndex(const field::Field& f, std::string_view word) {
  std::size_t number = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (ec == std::errc() && end == word.data() + word.size()) {
    if (number >= 1 && number <= f.Options.size()) {
      return number - 1;
    }
    return std::nullopt;
  }
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    if (f.Options[i].Key == word) {
      return i;
    }
  }
  return std::nullopt;
}

text::Error badOption(const field::Field& f, std::string_view word) {
  return text::Error{"Opción no válida: " + shown(word) + ". Escriba un número del 1 al " +
                     std::to_string(f.Options.size()) + "."};
}

// The words of a multiselect answer, split at commas and white space.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const bool cut = i == line.size() || line[i] == ',' || line[i] == ' ' || line[i] == '\t';
    if (cut) {
      if (i > start) {
        out.push_back(line.substr(start, i - start));
      }
      start = i + 1;
    }
  }
  return out;
}

text::Result<text::Ok> answerText(tui::Model& model, std::size_t idx, std::string_view line) {
  // A copy of the form's own widget, so the answer meets the same limit and
  // loses the same characters as text pasted into the form.
  widgets::TextInput input = model.Inputs[idx];
  input.Focus();
  input.SetValue("");
  input.Update(term::PasteKey(std::string(line)));
  field::Field& f = *model.Fields[idx];
  f.Value = input.Value();
  return validated(f);
}

text::Result<text::Ok> answerSelect(field::Field& f, std::string_view line) {
  const std::optional<std::size_t> idx = optionIndex(f, line);
  if (!idx) {
    return badOption(f, line);
  }
  f.SelectIdx = static_cast<std::int64_t>(*idx);
  f.Value = f.Options[*idx].Key;
  return validated(f);
}

text::Result<text::Ok> answerMulti(field::Field& f, std::string_view line) {
  std::vector<std::size_t> chosen;
  if (line != "-") {
    for (std::string_view word : words(line)) {
      const std::optional<std::size_t> idx = optionIndex(f, word);
      if (!idx) {
        return badOption(f, word);
      }
      chosen.push_back(*idx);
    }
  }
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    f.EditMultiState()[static_cast<std::int64_t>(i)] = false;
  }
  for (std::size_t idx : chosen) {
    f.EditMultiState()[static_cast<std::int64_t>(idx)] = true;
  }
  tui::syncMultiSelectValues(f);
  return validated(f);
}

text::Result<text::Ok> answerToggle(field::Field& f, std::string_view line) {
  const std::string lower = text::ToLower(line);
  if (lower == "s" || line == f.ToggleLabelOn()) {
    f.ToggleState = true;
  } else if (lower == "n" || line == f.ToggleLabelOff()) {
    f.ToggleState = false;
  } else {
    return text::Error{"Respuesta no válida: escriba s (" + shown(f.ToggleLabelOn()) + ") o n (" +
                       shown(f.ToggleLabelOff()) + ")."};
  }
  f.Value = f.GetFormattedValue();
  return validated(f);
}

}  // namespace

text::Result<text::Ok> applyAnswer(tui::Model& model, std::size_t idx, std::string_view line) {
  field::Field& f = *model.Fields[idx];
  if (line.empty()) {
    return validated(f);
  }
  const std::string_view trimmed = text::TrimSpace(line);
  const bool choice = f.Type == field::TypeSelect || f.Type == field::TypeMultiSelect ||
                      f.Type == field::TypeToggle;
  if (choice && trimmed.empty()) {
    return validated(f);
  }
  switch (f.Type) {
    case field::TypeSelect:
      return answerSelect(f, trimmed);
    case field::TypeMultiSelect:
      return answerMulti(f, trimmed);
    case field::TypeToggle:
      return answerToggle(f, trimmed);
    case field::TypeTextarea:
      return applyTextArea(model, idx, line);
    default:
      return answerText(model, idx, line);
  }
}

text::Result<text::Ok> applyTextArea(tui::Model& model, std::size_t idx, std::string_view text) {
  widgets::TextArea area = model.Textareas[idx];
  area.SetValue(text);
  field::Field& f = *model.Fields[idx];
  f.Value = area.Value();
  model.Textareas[idx] = std::move(area);
  return validated(f);
}

}  // namespace dravont::plain
