// Reads a terminal's capabilities from its compiled terminfo entry, found the
// way the terminal libraries find it (TERMINFO, ~/.terminfo, TERMINFO_DIRS and
// the system's directories). Reading is one small file, done once at start;
// its bytes are parsed in place by term/terminfo_entry.h.
#pragma once

#include <string_view>

#include "term/caps.h"

namespace dravont::term::posix {

// The capabilities of the terminal named `term`; Found is false when the name
// is empty or no readable entry exists for it.
Caps ReadCaps(std::string_view term);

}  // namespace dravont::term::posix
