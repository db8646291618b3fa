#include "term/colour.h"

namespace dravont::term {

style::Profile ProfileFor(std::string_view term, std::string_view colorTerm) {
  if (term == "dumb" || term.empty()) {
    return style::Profile::NoColor;
  }
  if (colorTerm == "truecolor" || colorTerm == "24bit") {
    return style::Profile::TrueColor;
  }
  if (term.ends_with("256color")) {
    return style::Profile::Ansi256;
  }
  // The VT100 and its close kin had no colour at all.
  if (term == "vt100" || term == "vt102" || term == "vt220") {
    return style::Profile::NoColor;
  }
  return style::Profile::Ansi16;
}

}  // namespace dravont::term
