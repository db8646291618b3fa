#include "exporter/safety.h"

#include <array>

#include "exporter/bash.h"
#include "text/utf8.h"

namespace dravont::exporter {

namespace {

// glibc compares codeset names with case and punctuation ignored, so they are
// kept here in that form. Each of these sets (with its aliases) has two-byte
// characters whose second byte can be '\\', '`', '"' or '$'.
constexpr std::array<std::string_view, 26> doubleByteAsciiSets = {
    "big5",         "big5hkscs", "big5hkscs2008", "bigfive",    "cnbig5",  "csbig5", "cp950",
    "gbk",          "cp936",     "ms936",         "windows936", "gb18030", "sjis",   "shiftjis",
    "csshiftjis",   "mskanji",   "sjisopen",      "sjiswin",    "cp932",   "ms932",  "windows31j",
    "cswindows31j", "ibm943",    "ibm932",        "johab",      "cp1361",
};

// The name as glibc compares it: lower case, letters and digits only.
std::string normalizedCodeset(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out.push_back(c);
    }
  }
  return out;
}

// The locale name that decides LC_CTYPE: the first of the three that is set.
std::string_view ctypeLocale(const LocaleEnv& env) {
  if (!env.LcAll.empty()) {
    return env.LcAll;
  }
  if (!env.LcCtype.empty()) {
    return env.LcCtype;
  }
  return env.Lang;
}

// The codeset a locale name states or implies ("lang_TERRITORY.codeset@mod").
std::string codesetOfLocale(std::string_view locale) {
  if (const auto at = locale.find('@'); at != std::string_view::npos) {
    locale = locale.substr(0, at);
  }
  if (const auto dot = locale.find('.'); dot != std::string_view::npos) {
    return std::string(locale.substr(dot + 1));
  }
  // The sets these names stand for when they carry none.
  if (locale == "zh_TW") {
    return "BIG5";
  }
  if (locale == "zh_HK") {
    return "BIG5-HKSCS";
  }
  return {};
}

bool holdsHighByte(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return true;
    }
  }
  return false;
}

}  // namespace

Charset ClassifyCodeset(std::string_view codeset) {
  const std::string name = normalizedCodeset(codeset);
  for (const std::string_view known : doubleByteAsciiSets) {
    if (name == known) {
      return Charset::DoubleByteAscii;
    }
  }
  return Charset::Safe;
}

ShellCharset ClassifyLocale(const LocaleEnv& env, std::string_view runtimeCodeset) {
  const std::string named = codesetOfLocale(ctypeLocale(env));
  if (ClassifyCodeset(named) == Charset::DoubleByteAscii) {
    return {Charset::DoubleByteAscii, named};
  }
  if (ClassifyCodeset(runtimeCodeset) == Charset::DoubleByteAscii) {
    return {Charset::DoubleByteAscii, std::string(runtimeCodeset)};
  }
  return {Charset::Safe, runtimeCodeset.empty() ? named : std::string(runtimeCodeset)};
}

text::Result<text::Ok> CheckExportable(const field::FieldList& fields,
                                       const ShellCharset& charset) {
  for (const field::FieldRef& f : fields) {
    if (f->Type == field::TypeLabel || f->VarName.empty()) {
      continue;
    }
    const std::string value = f->GetFormattedValue();
    const std::string name = sanitizeVarName(f->VarName);
    if (value.find('\0') != std::string::npos) {
      return text::Error{"el valor del campo '" + name +
                         "' contiene un byte nulo, que una variable del shell no puede "
                         "guardar; no se exporta ninguna respuesta"};
    }
    if (charset.Kind == Charset::DoubleByteAscii && holdsHighByte(value)) {
      return text::Error{"el valor del campo '" + name +
                         "' contiene caracteres no ASCII que el shell leería mal con la "
                         "codificación " +
                         charset.Name +
                         "; no se exporta ninguna respuesta. Use una configuración regional "
                         "UTF-8 (por ejemplo LC_ALL=C.UTF-8)"};
    }
  }
  return text::Ok{};
}

}  // namespace dravont::exporter
