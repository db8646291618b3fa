#include "term/caps.h"

namespace dravont::term {

bool NeedsPlainMode(std::string_view term, const Caps& caps) {
  if (term.empty() || term == "dumb") {
    return true;
  }
  return caps.Found && !caps.CursorAddress;
}

}  // namespace dravont::term
