// The additional-content column and the starting state derived from defaults.
#include <set>

#include "parser/parser.h"
#include "text/utf8.h"

namespace dravont::parser {

namespace {

// The pieces of `s` between each `sep`, trimmed, empty ones kept.
std::vector<std::string_view> splitTrimmed(std::string_view s, char sep) {
  std::vector<std::string_view> pieces;
  // Always yields at least one piece: "a,,b" gives "a", "", "b", and an empty text gives one empty
  // piece. The views point into the caller's text.
  for (;;) {
    const std::size_t at = s.find(sep);
    pieces.push_back(text::TrimSpace(s.substr(0, at)));
    if (at == std::string_view::npos) {
      return pieces;
    }
    s.remove_prefix(at + 1);
  }
}

void parseOptions(field::Field& f, std::string_view column) {
  // A semicolon anywhere makes it the only separator, so labels may hold commas: "a=Uno,
  // dos;b=Tres" gives two options.
  const char sep = column.find(';') != std::string_view::npos ? ';' : ',';
  for (std::string_view piece : splitTrimmed(column, sep)) {
    if (!piece.empty()) {
      f.Options.push_back(parseOptionPair(piece));
    }
  }
}

void parseToggleValues(field::Field& f, std::string_view column) {
  // The pipe is tried first and the comma only when it yields a single piece; any pieces after the
  // second are ignored.
  std::vector<std::string_view> pieces = splitTrimmed(column, '|');
  if (pieces.size() < 2) {
    pieces = splitTrimmed(column, ',');
  }
  if (pieces.size() < 2) {
    return;  // the field keeps its default values
  }
  field::Option off = parseOptionPair(pieces[0]);
  field::Option on = parseOptionPair(pieces[1]);
  // The first piece is the off state and the second the on state: "no=No|si=Sí" sets off to key no
  // and on to key si.
  f.SetToggleTexts(std::move(on.Key), std::move(off.Key), std::move(on.Label),
                   std::move(off.Label));
}

void initSelect(field::Field& f) {
  if (f.Options.empty()) {
    return;
  }
  // Falls back to the first option when no key or label equals the default. The chosen key
  // overwrites any Value set before.
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    if (f.Options[i].Key == f.DefaultVal() || f.Options[i].Label == f.DefaultVal()) {
      chosen = i;
      break;
    }
  }
  f.SelectIdx = static_cast<std::int64_t>(chosen);
  f.Value = f.Options[chosen].Key;
}

void initMultiSelect(field::Field& f) {
  // The clear is guarded so that a field with no state does not get side records made just to be
  // emptied.
  if (!f.MultiState().empty()) {
    f.EditMultiState().clear();
  }
  f.MultiValue.clear();
  if (f.DefaultVal().empty()) {
    return;
  }
  // The set only views DefaultVal, which stays unchanged through the loop. MultiValue follows
  // option order, not the order of the default list.
  std::set<std::string_view, std::less<>> wanted;
  for (std::string_view piece : splitTrimmed(f.DefaultVal(), ',')) {
    wanted.insert(piece);
  }
  for (std::size_t i = 0; i < f.Options.size(); ++i) {
    const field::Option& option = f.Options[i];
    if (wanted.contains(option.Key) || wanted.contains(option.Label)) {
      f.EditMultiState()[static_cast<std::int64_t>(i)] = true;
      f.MultiValue.push_back(option.Key);
    }
  }
}

bool toggleStartsOn(const field::Field& f) {
  // Compares exactly against the on export value, and with text::EqualFold against the fixed words
  // true, si and sí.
  return f.Value == f.ToggleOn() || text::EqualFold(f.Value, "true") ||
         text::EqualFold(f.Value, "si") || text::EqualFold(f.Value, "sí");
}

}  // namespace

field::Option parseOptionPair(std::string_view piece) {
  // The split is at the first '=' only, so "k=a=b" gives key k and label "a=b"; with no '=', key
  // and label are the same text.
  piece = text::TrimSpace(piece);
  const std::size_t eq = piece.find('=');
  if (eq == std::string_view::npos) {
    return field::Option{std::string(piece), std::string(piece)};
  }
  return field::Option{std::string(text::TrimSpace(piece.substr(0, eq))),
                       std::string(text::TrimSpace(piece.substr(eq + 1)))};
}

// The starting-text branch reads DefaultVal, so any --defecto default must already be set for it
// to win.
void parseAdditional(field::Field& f, std::string_view column) {
  switch (f.Type) {
    case field::TypeSelect:
    case field::TypeMultiSelect:
      parseOptions(f, column);
      break;
    case field::TypeToggle:
      parseToggleValues(f, column);
      break;
    default:
      // The starting text is kept once, in Value; --defecto wins over it.
      if (f.DefaultVal().empty() && !column.empty()) {
        f.Value = std::string(column);
      }
      break;
  }
}

// Uses the options, toggle texts and default, so it runs after parseAdditional. For selects and
// multiselects it replaces any earlier choice.
void initFieldState(field::Field& f) {
  switch (f.Type) {
    case field::TypeSelect:
      initSelect(f);
      break;
    case field::TypeMultiSelect:
      initMultiSelect(f);
      break;
    case field::TypeToggle:
      f.ToggleState = toggleStartsOn(f);
      break;
    default:
      break;
  }
}

}  // namespace dravont::parser
