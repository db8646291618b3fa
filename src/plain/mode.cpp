// When the form is asked line by line instead of drawn.
#include "plain/plain.h"

namespace dravont::plain {

bool WantsPlainMode(std::string_view accesible, std::string_view term, const term::Caps& caps) {
  const bool asked = !accesible.empty() && accesible != "0";
  return asked || term::NeedsPlainMode(term, caps);
}

}  // namespace dravont::plain
