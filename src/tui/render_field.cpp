// One field of the form drawn as its block of lines: a label line, the framed
// control of the field's type and an error or help line. The block's height
// is also known without drawing it (fieldHeight), because the window logic
// measures every field it walks over. Every text that comes from the form
// definition or from the person is made printable before it is styled, so no
// control character reaches the terminal; that also keeps each such text on
// one line, which the height arithmetic relies on.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "field/field.h"
#include "text/utf8.h"
#include "tui/model.h"
#include "tui/styles.h"
#include "tui/widget_kind.h"
#include "widgets/text_area.h"
#include "widgets/text_input.h"

namespace dravont::tui {

namespace {

using field::Field;

constexpr std::string_view Indent = "  ";
// A frame adds a top and a bottom border line to its content.
constexpr int FrameLines = 2;
constexpr std::size_t MaxOneLineOptions = 4;

enum class OptionLayout {
  OneLine,  // every option on one line
  Listed,   // one option per line
  Summary,  // one summary line and a hint to search with fzf
};

OptionLayout layoutFor(std::size_t optionCount) {
  if (optionCount <= MaxOneLineOptions) {
    return OptionLayout::OneLine;
  }
  return optionCount <= MaxListedOptions ? OptionLayout::Listed : OptionLayout::Summary;
}

std::string decimal(std::int64_t n) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

std::string safe(std::string_view s) {
  return text::Printable(s);
}

std::string labelLine(const Field& f) {
  std::string caption = safe(f.Label);
  if (!f.VarName.empty()) {
    caption += " (" + safe(f.VarName) + ")";
  }
  if (f.Required) {
    caption += " *";
  }
  if (f.Focused) {
    return LabelFocusedStyle.Render("▶ " + caption);
  }
  return LabelStyle.Render(std::string(Indent) + caption);
}

std::string frame(bool focused, std::string_view content) {
  return focused ? InputBoxFocused.Render(content) : InputBoxNormal.Render(content);
}

std::string fzfHint(std::string_view lead, std::size_t optionCount) {
  return HelpStyle.Render(std::string(lead) + decimal(static_cast<std::int64_t>(optionCount)) +
                          " opciones)]");
}

bool isChosen(const Field& f, std::size_t idx) {
  return f.SelectIdx >= 0 && static_cast<std::size_t>(f.SelectIdx) == idx;
}

std::string joinOptions(const std::vector<std::string>& items, OptionLayout layout) {
  const std::string_view sep = layout == OptionLayout::OneLine ? "  " : "\n";
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      out += sep;
    }
    out += items[i];
  }
  return out;
}

std::string selectControl(const Field& f) {
  const auto layout = layoutFor(f.Options.size());
  if (layout == OptionLayout::Summary) {
    const std::size_t idx = static_cast<std::size_t>(f.SelectIdx);
    const bool named = f.SelectIdx >= 0 && idx < f.Options.size();
    const std::string chosen = named ? safe(f.Options[idx].Label) : "Ninguno";
    return InputBoxFocused.Render("▶ " + chosen) +
           fzfHint(" [Enter o F3: buscar con fzf (", f.Options.size());
  }
  std::vector<std::string> items;
  items.reserve(f.Options.size());
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    const std::string label = safe(f.Options[i].Label);
    items.push_back(isChosen(f, i) ? SelectSelectedStyle.Render("● " + label)
                                   : SelectOptionStyle.Render("○ " + label));
  }
  return InputBoxFocused.Render(joinOptions(items, layout));
}

std::string multiSummary(const Field& f) {
  std::string keys;
  for (std::size_t i = 0; i < f.MultiValue.size(); ++i) {
    if (i > 0) {
      keys += ", ";
    }
    keys += safe(f.MultiValue[i]);
  }
  const auto count = static_cast<std::int64_t>(f.MultiValue.size());
  return InputBoxFocused.Render("[" + decimal(count) + " seleccionados: " + keys + "]") +
         fzfHint(" [Enter o F3: buscar/marcar con fzf (", f.Options.size());
}

std::string multiSelectControl(const Field& f) {
  const auto layout = layoutFor(f.Options.size());
  if (layout == OptionLayout::Summary) {
    return multiSummary(f);
  }
  std::vector<std::string> items;
  items.reserve(f.Options.size());
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    const std::string label = safe(f.Options[i].Label);
    const std::string_view mark = f.Focused && isChosen(f, i) ? "➜" : " ";
    const std::string box = f.IsChecked(i) ? CheckboxChecked.Render("[x] " + label)
                                           : CheckboxUnchecked.Render("[ ] " + label);
    items.push_back(std::string(mark) + " " + box);
  }
  return InputBoxFocused.Render(joinOptions(items, layout));
}

// A toggle label padded with a space on each side; where the theme's styles
// cannot show which label is in force, that one is marked by ">" and "<" in
// place of the spaces, so the control keeps its width.
std::string toggleLabel(std::string_view label, bool inForce) {
  if (inForce && StatesNeedMarks()) {
    return ">" + safe(label) + "<";
  }
  return " " + safe(label) + " ";
}

std::string toggleControl(const Field& f) {
  const std::string off = toggleLabel(f.ToggleLabelOff(), !f.ToggleState);
  const std::string on = toggleLabel(f.ToggleLabelOn(), f.ToggleState);
  const auto& offStyle = f.ToggleState ? ToggleOffStyle : ToggleOnStyle;
  const auto& onStyle = f.ToggleState ? ToggleOnStyle : ToggleOffStyle;
  return frame(f.Focused, "[" + offStyle.Render(off) + " / " + onStyle.Render(on) + "]");
}

// The model always holds one widget per field; a default one stands in should
// that ever not hold, so a bad index draws an empty control instead of crashing.
std::string inputView(const Model& m, std::size_t idx) {
  widgets::TextInput scratch;
  return idx < m.Inputs.size() ? m.inputFor(idx, scratch).View() : scratch.View();
}

const widgets::TextArea& textareaAt(const Model& m, std::size_t idx) {
  static const widgets::TextArea fallback;
  return idx < m.Textareas.size() ? m.Textareas[idx] : fallback;
}

std::string textareaControl(const Model& m, const Field& f, std::size_t idx) {
  std::string out = frame(f.Focused, textareaAt(m, idx).View());
  if (f.Focused) {
    out += "\n" + HelpStyle.Render("[Ctrl+E o F10: abrir editor externo]");
  }
  return out;
}

std::string control(const Model& m, const Field& f, std::size_t idx) {
  switch (f.Type) {
    case field::TypeTextarea:
      return textareaControl(m, f, idx);
    case field::TypeSelect:
      return selectControl(f);
    case field::TypeMultiSelect:
      return multiSelectControl(f);
    case field::TypeToggle:
      return toggleControl(f);
    default:
      return frame(f.Focused, inputView(m, idx));
  }
}

std::string messageLine(const Field& f) {
  if (!f.Error.empty()) {
    return std::string(Indent) + ErrorStyle.Render("⚠ " + safe(f.Error)) + "\n";
  }
  if (!f.Help().empty()) {
    return std::string(Indent) + HelpStyle.Render("ℹ " + safe(f.Help())) + "\n";
  }
  return "";
}

// Lines of a type's control as control() draws it.
int controlLines(const Field& f) {
  switch (f.Type) {
    case field::TypeTextarea:
      return TextareaHeight + FrameLines + (f.Focused ? 1 : 0);
    case field::TypeSelect:
    case field::TypeMultiSelect:
      if (layoutFor(f.Options.size()) == OptionLayout::Listed) {
        return static_cast<int>(f.Options.size()) + FrameLines;
      }
      return 1 + FrameLines;
    default:
      return 1 + FrameLines;
  }
}

}  // namespace

std::string indentLines(std::string_view text, std::string_view indent) {
  std::string out;
  out.reserve(text.size() + indent.size() * 4);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty()) {
      out += indent;
      out += line;
    }
    if (end == std::string_view::npos) {
      return out;
    }
    out += '\n';
    start = end + 1;
  }
}

std::string Model::renderField(std::size_t idx) const {
  const Field& f = *Fields[idx];
  if (f.Type == field::TypeLabel) {
    return TitleStyle.Render("── " + safe(f.Label) + " ──");
  }
  std::string out = labelLine(f) + "\n";
  out += indentLines(control(*this, f, idx), Indent);
  out += "\n";
  out += messageLine(f);
  return out;
}

int Model::fieldHeight(std::size_t idx) const {
  const Field& f = *Fields[idx];
  if (f.Type == field::TypeLabel) {
    return 2;  // the title bar and its margin line
  }
  const bool hasMessage = !f.Error.empty() || !f.Help().empty();
  // The label line, the control, the message line and the empty line after.
  return 1 + controlLines(f) + (hasMessage ? 1 : 0) + 1;
}

}  // namespace dravont::tui
