// The validation column: a short option list in the manner of a command line.
#include <re2/re2.h>

#include <array>
#include <memory>
#include <optional>

#include "parser/parser.h"
#include "text/number.h"
#include "text/utf8.h"

namespace dravont::parser {

namespace {

// Required takes no value; every other setting takes the token that follows it as its value.
enum class Setting : std::uint8_t { Required, Min, Max, Pattern, Editor, Default, Help };

struct OptionName {
  std::string_view Name;  // lower-case
  Setting What;
};

// Looked up by a linear scan of the lower-cased token, so each name must be stored in lower case;
// -m, -M and -h are matched in settingOf instead.
constexpr std::array<OptionName, 17> optionNames = {{
    {"--requerido", Setting::Required},
    {"--required", Setting::Required},
    {"-r", Setting::Required},
    {"--minimo", Setting::Min},
    {"--min", Setting::Min},
    {"--maximo", Setting::Max},
    {"--max", Setting::Max},
    {"--regex", Setting::Pattern},
    {"--patron", Setting::Pattern},
    {"-p", Setting::Pattern},
    {"--editor", Setting::Editor},
    {"-e", Setting::Editor},
    {"--defecto", Setting::Default},
    {"--default", Setting::Default},
    {"-d", Setting::Default},
    {"--ayuda", Setting::Help},
    {"--help", Setting::Help},
}};

// Names compare without regard to case, except -m and -M, which differ by it.
std::optional<Setting> settingOf(std::string_view token) {
  // A lone "-" or any token not starting with '-', such as a value like "5", is never an option.
  if (token.size() < 2 || token[0] != '-') {
    return std::nullopt;
  }
  if (token == "-m") {
    return Setting::Min;
  }
  if (token == "-M") {
    return Setting::Max;
  }
  // Lowering happens only after the exact -m and -M checks, so "-H" becomes "-h" (Help) and "-R"
  // becomes "-r" (Required).
  const std::string lower = text::ToLower(token);
  if (lower == "-h") {
    return Setting::Help;
  }
  for (const OptionName& option : optionNames) {
    if (option.Name == lower) {
      return option.What;
    }
  }
  return std::nullopt;
}

void setLimit(field::Field& f, bool isMin, const std::string& value) {
  // A number field reads the value as a bound on the number, any other field as a bound on the
  // length: "--max 10" caps a text field at length 10. A value that does not parse leaves the
  // limit as it was.
  if (f.Type == field::TypeNumber) {
    if (auto n = text::ParseNumber(value)) {
      isMin ? f.SetMinValue(*n) : f.SetMaxValue(*n);
    }
    return;
  }
  if (auto n = text::ParseInt(value)) {
    isMin ? f.SetMinLength(*n) : f.SetMaxLength(*n);
  }
}

void setPattern(field::Field& f, const std::string& value, PatternTable* patterns) {
  // The text is stored before compiling, so it changes even when the compiled pattern stays the
  // earlier one.
  f.SetRegexStr(value);
  // Used only when no shared table is given, so such a call always compiles afresh.
  PatternTable single;
  std::shared_ptr<const RE2> compiled = (patterns != nullptr ? *patterns : single).Get(value);
  // A pattern that does not compile, or is too large, leaves the earlier one.
  if (compiled) {
    f.SetRegex(std::move(compiled));
  }
}

void apply(field::Field& f, Setting what, const std::string& value, PatternTable* patterns) {
  switch (what) {
    // parseValidations sets Required itself and never passes it here.
    case Setting::Required:
      break;
    case Setting::Min:
      setLimit(f, true, value);
      break;
    case Setting::Max:
      setLimit(f, false, value);
      break;
    case Setting::Pattern:
      setPattern(f, value, patterns);
      break;
    case Setting::Editor:
      f.SetEditorCmd(value);
      break;
    case Setting::Default:
      f.SetDefaultVal(value);
      break;
    case Setting::Help:
      f.SetHelp(value);
      break;
  }
}

}  // namespace

std::shared_ptr<const RE2> PatternTable::Get(const std::string& pattern) {
  // A hit also covers texts that failed before: they come back empty without being compiled again.
  const auto known = compiled_.find(pattern);
  if (known != compiled_.end()) {
    return known->second;
  }
  RE2::Options options;
  options.set_log_errors(false);
  auto compiled = std::make_shared<const RE2>(pattern, options);
  // The failure is stored as an empty pointer, so the same bad text is not compiled twice.
  if (!compiled->ok()) {
    compiled.reset();
  }
  compiled_.emplace(pattern, compiled);
  return compiled;
}

std::vector<std::string> tokenizeValidations(std::string_view column) {
  std::vector<std::string> tokens;
  std::string current;
  char quote = 0;  // the quote of the open stretch, or 0 outside quotes
  // Quotes join onto the surrounding word: `--help "a b"c` gives "--help" and "a bc"; an empty
  // pair "" between blanks yields no token.
  for (const char c : column) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        current.push_back(c);
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ' ' || c == '\t') {
      if (!current.empty()) {
        tokens.push_back(std::move(current));
        current.clear();
      }
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) {
    tokens.push_back(std::move(current));
  }
  return tokens;
}

void parseValidations(field::Field& f, std::string_view column, PatternTable* patterns) {
  if (column.empty()) {
    return;
  }
  const std::vector<std::string> tokens = tokenizeValidations(column);
  // An option takes the next token as its value whatever it is: in "--min --max 5", "--max"
  // becomes the minimum and "5" is skipped as no option.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::optional<Setting> what = settingOf(tokens[i]);
    if (!what) {
      continue;
    }
    if (*what == Setting::Required) {
      f.Required = true;
    } else if (i + 1 < tokens.size()) {
      apply(f, *what, tokens[++i], patterns);
    }
  }
}

}  // namespace dravont::parser
