// The character set of the shell that will evaluate the answers, read from the
// process's locale environment, which the calling shell shares.
#pragma once

#include "exporter/safety.h"

namespace dravont::term::posix {

// The character set LC_ALL, LC_CTYPE and LANG select, by name and by the C
// library's answer for them; the process's own LC_CTYPE is left as it was.
exporter::ShellCharset ShellCharsetFromEnvironment();

}  // namespace dravont::term::posix
