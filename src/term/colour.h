// What colours a terminal can show, judged from its TERM and COLORTERM values.
// The posix half (term/posix/colour.h) adds the check that the stream is a
// terminal at all.
#pragma once

#include <string_view>

#include "style/style.h"

namespace dravont::term {

// The profile for a terminal named `term` whose COLORTERM is `colorTerm`:
// true colour when COLORTERM says so, the 256-colour palette for TERM names
// ending in "256color", no colour for "dumb", an empty TERM or a bare vt100,
// else the 16 basic colours.
style::Profile ProfileFor(std::string_view term, std::string_view colorTerm);

}  // namespace dravont::term
