/*
 * Picks the colour profile and text attributes for a descriptor: a non-terminal gets the default
 * Styling, with no colour and no attributes, and a terminal gets what its entry, TERM and
 * COLORTERM decide.
 */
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

Styling DetectStyling(int fd, const Caps& caps) {
  if (::isatty(fd) == 0) {
    return {};
  }
  const std::string_view term = TermName();
  return {ProfileFor(caps, term, env("COLORTERM")), AttrsFor(caps, term)};
}

std::string_view TermName() {
  return env("TERM");
}

}  // namespace dravont::term::posix
