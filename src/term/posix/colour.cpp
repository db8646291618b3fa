#include "term/posix/colour.h"

#include <unistd.h>

#include <cstdlib>

#include "term/colour.h"

namespace dravont::term::posix {

namespace {

std::string_view env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

style::Profile DetectProfile(int fd) {
  if (::isatty(fd) == 0) {
    return style::Profile::NoColor;
  }
  return ProfileFor(env("TERM"), env("COLORTERM"));
}

}  // namespace dravont::term::posix
