// Double-quoted text for messages of the command line (the %q of printf-style
// templates): quotes and backslashes escaped, and every character that would
// not show as itself (controls, invalid bytes, non-space separators) written
// as an escape, so a message never carries raw control bytes to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace dravont::cli {

// `s` in double quotes with Go-style escapes: \" \\ \n \t ..., \xNN for
// invalid bytes and ASCII controls, \uNNNN or \UNNNNNNNN for other unprintable
// code points.
std::string QuoteText(std::string_view s);

}  // namespace dravont::cli
