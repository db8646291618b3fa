// The colour capability of the terminal behind a file descriptor.
#pragma once

#include "style/style.h"

namespace dravont::term::posix {

// NoColor when `fd` is not a terminal; otherwise what TERM and COLORTERM say.
style::Profile DetectProfile(int fd);

}  // namespace dravont::term::posix
