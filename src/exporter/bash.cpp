#include "exporter/bash.h"

#include <re2/re2.h>

#include "text/utf8.h"

namespace dravont::exporter {

namespace {

bool isNameChar(char32_t r) {
  return (r >= 'a' && r <= 'z') || (r >= 'A' && r <= 'Z') || (r >= '0' && r <= '9') || r == '_';
}

// Built when the program starts rather than on the first export.
const re2::RE2& compiledAtStart = validVarNameRegex();

}  // namespace

const re2::RE2& validVarNameRegex() {
  static const re2::RE2 pattern("^[a-zA-Z_][a-zA-Z0-9_]*$");
  return pattern;
}

std::string EscapeBashString(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (const char c : s) {
    if (c == '\\' || c == '"' || c == '$' || c == '`') {
      out.push_back('\\');
    }
    out.push_back(c);
  }
  return out;
}

std::string sanitizeVarName(std::string_view name) {
  name = text::TrimSpace(name);
  if (re2::RE2::FullMatch(name, compiledAtStart)) {
    return std::string(name);
  }
  std::string out;
  out.reserve(name.size());
  // Each code point, however many bytes it takes (an invalid byte counts as one).
  for (std::size_t i = 0; i < name.size();) {
    const text::Decoded d = text::DecodeRune(name.substr(i));
    out.push_back(d.Valid && isNameChar(d.Rune) ? name[i] : '_');
    i += d.Size;
  }
  if (!out.empty() && out[0] >= '0' && out[0] <= '9') {
    out.insert(out.begin(), '_');
  }
  return out.empty() ? "VAR" : out;
}

std::string FormatBashExports(const field::FieldList& fields) {
  std::string out;
  for (const field::FieldRef& f : fields) {
    if (f->Type == field::TypeLabel || f->VarName.empty()) {
      continue;
    }
    out += sanitizeVarName(f->VarName);
    out += "=\"";
    out += EscapeBashString(f->GetFormattedValue());
    out += "\"\n";
  }
  return out;
}

}  // namespace dravont::exporter
