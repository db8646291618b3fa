// Checks shared by the style and renderer fuzz targets: the terminal sequences
// a text holds are whole, and nothing else in it is a control character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dravont::fuzz {

// Length of the whole CSI sequence at the start of `s` ("\x1b[" parameters,
// intermediates, one final byte), or 0 when it is cut or not a CSI.
inline std::size_t wholeCsiLength(std::string_view s) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[') {
    return 0;
  }
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3f) {
    ++i;
  }
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2f) {
    ++i;
  }
  if (i < s.size() && s[i] >= 0x40 && s[i] <= 0x7e) {
    return i + 1;
  }
  return 0;
}

// The visible lines of `s` (split at "\n" and "\r") with every CSI removed;
// false when a sequence is cut or another control character is present.
inline bool visibleLines(std::string_view s, std::string* lines) {
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\x1b') {
      const std::size_t n = wholeCsiLength(s.substr(i));
      if (n == 0) {
        return false;
      }
      i += n;
      continue;
    }
    if (c == '\r' || c == '\n') {
      lines->push_back('\n');
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      return false;
    } else {
      lines->push_back(c);
    }
    ++i;
  }
  return true;
}

}  // namespace dravont::fuzz
