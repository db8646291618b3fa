// Splitting a block of text into its lines, shared by the style operations.
#pragma once

#include <string_view>
#include <vector>

namespace dravont::style {

// The lines of `text` split at "\n"; a text ending in "\n" ends with an empty line.
inline std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) {
      return lines;
    }
    text.remove_prefix(nl + 1);
  }
}

}  // namespace dravont::style
