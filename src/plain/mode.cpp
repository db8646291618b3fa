// When the form is asked line by line instead of drawn.
#include "plain/plain.h"

namespace dravont::plain {

bool WantsPlainMode(std::string_view accesible, std::string_view term) {
  const bool asked = !accesible.empty() && accesible != "0";
  return asked || term.empty() || term == "dumb";
}

}  // namespace dravont::plain
