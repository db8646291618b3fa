#include "term/posix/locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace dravont::term::posix {

namespace {

std::string envValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The codeset the C library gives the environment's locale; empty when it
// cannot load it (not installed, or a static build that knows only "C"), in
// which case the locale's name alone decides.
std::string runtimeCodeset() {
  const char* before = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = before != nullptr ? before : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* name = ::nl_langinfo(CODESET);
    codeset = name != nullptr ? name : "";
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return codeset;
}

}  // namespace

exporter::ShellCharset ShellCharsetFromEnvironment() {
  const exporter::LocaleEnv env{envValue("LC_ALL"), envValue("LC_CTYPE"), envValue("LANG")};
  return exporter::ClassifyLocale(env, runtimeCodeset());
}

}  // namespace dravont::term::posix
