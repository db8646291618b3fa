// What the plain mode says about a field: its question and its value in the
// summary. Everything from the definition or the person goes through `shown`.
#include <string>
#include <string_view>
#include <vector>

#include "plain/ask.h"
#include "text/utf8.h"

namespace dravont::plain {
namespace {

constexpr std::string_view EmptyValue = "(vacío)";
constexpr std::string_view NoOption = "(ninguna)";
constexpr std::string_view KeepHint = "; una línea vacía conserva el valor actual.";

// Each tab becomes four spaces, so "a\tb" gives "a", four spaces, then "b"; every other byte is
// copied as it is.
std::string tabsAsSpaces(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\t') {
      out += "    ";
    } else {
      out += c;
    }
  }
  return out;
}

// Each part goes through `shown` on its own and the parts are joined with ", "; an empty list
// gives an empty string.
std::string joinShown(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) {
      out += ", ";
    }
    out += shown(part);
  }
  return out;
}

// The sign is checked before the cast, so a negative SelectIdx never wraps to a huge size; out of
// range, the raw Value is shown, or "(ninguna)" when it is empty.
std::string selectValue(const field::Field& f) {
  if (f.SelectIdx >= 0 && static_cast<std::size_t>(f.SelectIdx) < f.Options.size()) {
    return shown(f.Options[static_cast<std::size_t>(f.SelectIdx)].Label);
  }
  return f.Value.empty() ? std::string(NoOption) : shown(f.Value);
}

// Labels of the checked options, in option order; with none checked the answer is "(ninguna)",
// never an empty string.
std::string multiValue(const field::Field& f) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    if (f.IsChecked(i)) {
      labels.push_back(f.Options[i].Label);
    }
  }
  return labels.empty() ? std::string(NoOption) : joinShown(labels);
}

std::string toggleValue(const field::Field& f) {
  return shown(f.ToggleState ? f.ToggleLabelOn() : f.ToggleLabelOff());
}

// Options are numbered from 1, the numbers the person types: index 0 shows as "  1. ". Only a
// select marks its chosen entry, and only a multiple select its checked ones.
void addOptions(const field::Field& f, std::vector<std::string>& out) {
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    std::string line = "  " + std::to_string(i + 1) + ". " + shown(f.Options[i].Label);
    if (f.Type == field::TypeSelect && static_cast<std::int64_t>(i) == f.SelectIdx) {
      line += " (elegida)";
    } else if (f.Type == field::TypeMultiSelect && f.IsChecked(i)) {
      line += " (marcada)";
    }
    out.push_back(std::move(line));
  }
}

// Every instruction except the text area's ends with KeepHint; the text area returns its own full
// text at once, since it keeps the value through an empty first line instead.
std::string whatToType(const field::Field& f) {
  std::string what;
  switch (f.Type) {
    case field::TypePassword:
      what = "Escriba la contraseña (no se mostrará)";
      break;
    case field::TypeNumber:
      what = "Escriba un número";
      break;
    case field::TypeDate:
      what = "Escriba una fecha (AAAA-MM-DD o DD/MM/AAAA)";
      break;
    case field::TypeSelect:
      what = "Escriba el número de una opción";
      break;
    case field::TypeMultiSelect:
      what =
          "Escriba los números de las opciones separados por comas o espacios, o un guion (-) "
          "para no marcar ninguna";
      break;
    case field::TypeToggle:
      what = "Escriba s (" + shown(f.ToggleLabelOn()) + ") o n (" + shown(f.ToggleLabelOff()) + ")";
      break;
    case field::TypeTextarea:
      return "Escriba el texto línea a línea y termine con una línea que solo tenga un punto (.); "
             "una primera línea vacía conserva el valor actual y :e abre el editor externo.";
    default:
      what = "Escriba el texto";
      break;
  }
  return what + std::string(KeepHint);
}

}  // namespace

std::string shown(std::string_view s) {
  return tabsAsSpaces(text::Printable(s));
}

// Splits the cleaned text at each line feed, keeping empty pieces: "a\n\nb" gives "a", "", "b",
// and an empty text gives one empty line.
std::vector<std::string> shownLines(std::string_view s) {
  const std::string safe = tabsAsSpaces(text::Printable(s, true));
  std::vector<std::string> lines;
  std::string_view rest = safe;
  while (true) {
    const std::size_t eol = rest.find('\n');
    lines.emplace_back(rest.substr(0, eol));
    if (eol == std::string_view::npos) {
      return lines;
    }
    rest.remove_prefix(eol + 1);
  }
}

// The summary passes false for `sayRequired`, so ", obligatorio" appears only where a field is
// asked.
std::string fieldTitle(const field::Field& f, bool sayRequired) {
  std::string title = shown(f.Label);
  if (!f.VarName.empty()) {
    title += " (" + shown(f.VarName) + ")";
  }
  if (sayRequired && f.Required) {
    title += ", obligatorio";
  }
  return title;
}

// Select, multiple select and toggle always give one line by their own rules, so "(vacío)" applies
// only to the other types; a password shows one asterisk per rune, never its text.
std::vector<std::string> valueLines(const field::Field& f) {
  switch (f.Type) {
    case field::TypeSelect:
      return {selectValue(f)};
    case field::TypeMultiSelect:
      return {multiValue(f)};
    case field::TypeToggle:
      return {toggleValue(f)};
    default:
      break;
  }
  if (f.Value.empty()) {
    return {std::string(EmptyValue)};
  }
  if (f.Type == field::TypePassword) {
    return {std::string(text::CountRunes(f.Value), '*')};
  }
  return f.Type == field::TypeTextarea ? shownLines(f.Value) : std::vector{shown(f.Value)};
}

// The first line is empty to set each field apart; a one-line value sits beside "Valor actual:",
// while a longer one follows it, indented by two spaces.
std::vector<std::string> describeField(const field::Field& f, std::size_t number,
                                       std::size_t total) {
  std::vector<std::string> out = {
      "",
      "Campo " + std::to_string(number) + " de " + std::to_string(total) + ": " +
          fieldTitle(f, true),
  };
  if (!f.Help().empty()) {
    out.push_back("Ayuda: " + shown(f.Help()));
  }
  const std::vector<std::string> value = valueLines(f);
  if (value.size() == 1) {
    out.push_back("Valor actual: " + value.front());
  } else {
    out.emplace_back("Valor actual:");
    for (const auto& line : value) {
      out.push_back("  " + line);
    }
  }
  if (f.Type == field::TypeSelect || f.Type == field::TypeMultiSelect) {
    out.emplace_back("Opciones:");
    addOptions(f, out);
  }
  out.push_back(whatToType(f));
  return out;
}

// Label fields are skipped without taking a number, so for a label, a text and a select the
// entries are numbered 1 and 2; multi-line values are indented by four spaces.
std::vector<std::string> summaryLines(const field::FieldList& fields) {
  std::vector<std::string> out = {"", "Resumen:"};
  std::size_t number = 0;
  for (const auto& ref : fields) {
    if (ref->Type == field::TypeLabel) {
      continue;
    }
    const std::vector<std::string> value = valueLines(*ref);
    std::string entry = std::to_string(++number) + ". " + fieldTitle(*ref, false) + ":";
    if (value.size() == 1) {
      out.push_back(entry + " " + value.front());
      continue;
    }
    out.push_back(entry);
    for (const auto& line : value) {
      out.push_back("    " + line);
    }
  }
  return out;
}

}  // namespace dravont::plain
