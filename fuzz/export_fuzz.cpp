// Exports random values under random names and reads the text back with a
// small parser of double-quoted shell words: every written value must come
// back exactly, under its sanitised name, and nothing in it may expand. The
// export check must refuse exactly the values that cannot come back: a NUL
// anywhere, or a byte from 0x80 up under a double-byte character set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/bash.h"
#include "exporter/safety.h"
#include "key_script.h"

using dravont::fuzz::Check;
namespace exporter = dravont::exporter;
namespace field = dravont::field;

namespace {

struct Assignment {
  std::string Name;
  std::string Value;
};

// Reads `NAME="..."\n` lines as a POSIX shell would: inside double quotes a
// backslash escapes only $ ` " \ and newline (backslash-newline vanishes);
// an unescaped $ or ` would expand, which the export must never allow.
std::vector<Assignment> parseAssignments(std::string_view s) {
  std::vector<Assignment> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto eq = s.find("=\"", i);
    Check(eq != std::string_view::npos);
    Assignment a{std::string(s.substr(i, eq - i)), {}};
    i = eq + 2;
    while (true) {
      Check(i < s.size());
      const char c = s[i];
      Check(c != '$' && c != '`');
      if (c == '"') {
        break;
      }
      if (c == '\\' && i + 1 < s.size()) {
        const char n = s[i + 1];
        if (n == '$' || n == '`' || n == '"' || n == '\\') {
          a.Value.push_back(n);
          i += 2;
          continue;
        }
        if (n == '\n') {
          i += 2;
          continue;
        }
      }
      a.Value.push_back(c);
      ++i;
    }
    Check(i + 1 < s.size() && s[i + 1] == '\n');
    i += 2;
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dravont::fuzz::KeyScript in(data, size);
  const exporter::ShellCharset charset{
      in.Byte() % 2 ? exporter::Charset::DoubleByteAscii : exporter::Charset::Safe, "GBK"};
  field::FieldList fields;
  while (!in.Done()) {
    auto f = std::make_shared<field::Field>();
    const std::uint8_t nameLen = in.Byte() % 8;
    for (std::uint8_t i = 0; i < nameLen; ++i) {
      f->VarName.push_back(static_cast<char>(in.Byte()));
    }
    const std::uint8_t valueLen = in.Byte();
    for (std::uint8_t i = 0; i < valueLen && !in.Done(); ++i) {
      f->Value.push_back(static_cast<char>(in.Byte()));
    }
    fields.push_back(std::move(f));
  }

  bool refusable = false;
  for (const auto& f : fields) {
    if (f->VarName.empty()) {
      continue;
    }
    for (const char c : f->Value) {
      refusable |= c == '\0';
      refusable |= charset.Kind == exporter::Charset::DoubleByteAscii &&
                   static_cast<unsigned char>(c) >= 0x80;
    }
  }
  Check(exporter::CheckExportable(fields, charset).has_value() == !refusable);

  const auto parsed = parseAssignments(exporter::FormatBashExports(fields));
  std::size_t k = 0;
  for (const auto& f : fields) {
    if (f->VarName.empty()) {
      continue;
    }
    Check(k < parsed.size());
    Check(parsed[k].Name == exporter::sanitizeVarName(f->VarName));
    Check(parsed[k].Value == f->Value);
    ++k;
  }
  Check(k == parsed.size());
  return 0;
}
