// The colours and attributes styles may use on the terminal behind a file
// descriptor.
#pragma once

#include <string_view>

#include "style/style.h"
#include "term/caps.h"

namespace dravont::term::posix {

struct Styling {
  style::Profile Profile = style::Profile::NoColor;
  style::Attrs Attrs = 0;
};

// No colour and no attribute when `fd` is not a terminal; otherwise what the
// terminal's entry `caps` says or, without one, what TERM and COLORTERM say.
Styling DetectStyling(int fd, const Caps& caps);

// The value of TERM; empty when it is unset.
std::string_view TermName();

}  // namespace dravont::term::posix
