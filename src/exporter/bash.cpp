#include "exporter/bash.h"

#include <re2/re2.h>

#include "text/utf8.h"

namespace dravont::exporter {

namespace {

bool isNameChar(char32_t r) {
  return (r >= 'a' && r <= 'z') || (r >= 'A' && r <= 'Z') || (r >= '0' && r <= '9') || r == '_';
}

// What validVarNameRegex accepts, tested character by character: an ASCII
// letter or '_', then ASCII letters, digits and '_'.
bool isValidVarName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
    return false;
  }
  for (const char c : name) {
    if (!isNameChar(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

void appendEscaped(std::string& out, std::string_view s) {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\' || c == '"' || c == '$' || c == '`') {
      out.append(s.substr(plain, i - plain));
      out.push_back('\\');
      plain = i;
    }
  }
  out.append(s.substr(plain));
}

// sanitizeVarName(name) appended to `out`; a name that is already valid and
// has nothing to trim is copied as it is.
void appendVarName(std::string& out, std::string_view name) {
  if (isValidVarName(name)) {
    out.append(name);
    return;
  }
  out += sanitizeVarName(name);
}

// EscapeBashString(f.GetFormattedValue()) appended to `out`, without the copy.
void appendAnswer(std::string& out, const field::Field& f) {
  switch (f.Type) {
    case field::TypeToggle:
      appendEscaped(out, f.ToggleState ? f.ToggleOn() : f.ToggleOff());
      return;
    case field::TypeMultiSelect:
      for (std::size_t i = 0; i < f.MultiValue.size(); ++i) {
        if (i > 0) {
          out.push_back(',');
        }
        appendEscaped(out, f.MultiValue[i]);
      }
      return;
    default:
      appendEscaped(out, f.Value);
      return;
  }
}

// The assignment of one field, or nothing when the field is not written.
void appendAssignment(std::string& out, const field::Field& f) {
  if (f.Type == field::TypeLabel || f.VarName.empty()) {
    return;
  }
  appendVarName(out, f.VarName);
  out += "=\"";
  appendAnswer(out, f);
  out += "\"\n";
}

}  // namespace

const re2::RE2& validVarNameRegex() {
  static const re2::RE2 pattern("^[a-zA-Z_][a-zA-Z0-9_]*$");
  return pattern;
}

std::string EscapeBashString(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  appendEscaped(out, s);
  return out;
}

std::string sanitizeVarName(std::string_view name) {
  name = text::TrimSpace(name);
  if (isValidVarName(name)) {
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
    appendAssignment(out, *f);
  }
  return out;
}

bool StreamBashExports(const field::FieldList& fields,
                       const std::function<bool(std::string_view)>& write) {
  std::string piece;
  piece.reserve(ExportPieceBytes + 4096);
  for (const field::FieldRef& f : fields) {
    appendAssignment(piece, *f);
    if (piece.size() >= ExportPieceBytes) {
      if (!write(piece)) {
        return false;
      }
      piece.clear();
    }
  }
  return piece.empty() || write(piece);
}

}  // namespace dravont::exporter
