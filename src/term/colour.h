// What colours and attributes a terminal can show, judged from its terminfo
// entry and, where it has none, from its TERM and COLORTERM values. The posix
// half (term/posix/colour.h) reads the entry and adds the check that the
// stream is a terminal at all.
#pragma once

#include <string_view>

#include "style/style.h"
#include "term/caps.h"

namespace dravont::term {

// The profile for a terminal named `term` whose COLORTERM is `colorTerm`:
// true colour when COLORTERM says so, the 256-colour palette for TERM names
// ending in "256color", no colour for "dumb", an empty TERM or a bare vt100,
// else the 16 basic colours.
style::Profile ProfileFor(std::string_view term, std::string_view colorTerm);

// The colour profile for a terminal with the entry `caps` (or, without an
// entry, the name `term`) whose COLORTERM is `colorTerm`. From an entry: true
// colour when it says so or COLORTERM is "truecolor" or "24bit", the 256-colour
// palette from 256 colours, 16 from 16, 8 from 8, else none. Without an entry
// the rules of ProfileFor(term, colorTerm) hold.
style::Profile ProfileFor(const Caps& caps, std::string_view term, std::string_view colorTerm);

// The attributes the terminal shows: those of its entry; without an entry
// none for "dumb" or an empty name, bold, underline and reverse video for the
// VT100 family, and every attribute for any other name.
style::Attrs AttrsFor(const Caps& caps, std::string_view term);

}  // namespace dravont::term
