#include "text/width.h"

#include <utf8proc.h>

#include "text/utf8.h"

namespace dravont::text {

int RuneWidth(char32_t rune) {
  if (rune >= 0x20 && rune < 0x7F) {
    return 1;
  }
  if (rune < 0x20 || (rune >= 0x7F && rune < 0xA0)) {
    return 0;
  }
  const auto r = static_cast<utf8proc_int32_t>(rune);
  const auto* prop = utf8proc_get_property(r);
  // Marks and format characters (zero-width joiner, variation selectors)
  // draw nothing by themselves.
  if (prop->category == UTF8PROC_CATEGORY_MN || prop->category == UTF8PROC_CATEGORY_ME ||
      prop->category == UTF8PROC_CATEGORY_CF) {
    return 0;
  }
  return utf8proc_charwidth(r);
}

std::size_t EscapeLength(std::string_view s) {
  if (s.empty() || s[0] != '\x1b') {
    return 0;
  }
  if (s.size() == 1) {
    return 1;
  }
  if (s[1] == '[') {
    // CSI: parameters and intermediates up to a final byte in 0x40..0x7E.
    for (std::size_t i = 2; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x40 && c <= 0x7E) {
        return i + 1;
      }
    }
    return s.size();
  }
  if (s[1] == ']' || s[1] == 'P' || s[1] == '_' || s[1] == '^') {
    // OSC, DCS, APC, PM: up to BEL or ST (ESC \).
    for (std::size_t i = 2; i < s.size(); ++i) {
      if (s[i] == '\a') {
        return i + 1;
      }
      if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '\\') {
        return i + 2;
      }
    }
    return s.size();
  }
  return 2;
}

namespace {

// Walks `s` one grapheme cluster (or escape sequence) at a time, calling
// `visit(bytes, cells)` for each; stops early when `visit` returns false.
template <class Visit>
void forEachCluster(std::string_view s, Visit visit) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\x1b') {
      const std::size_t len = EscapeLength(s.substr(i));
      if (!visit(s.substr(i, len), 0)) {
        return;
      }
      i += len;
      continue;
    }
    const std::size_t start = i;
    Decoded d = DecodeRune(s.substr(i));
    int width = RuneWidth(d.Rune);
    i += d.Size;
    if (d.Rune >= 0x80 || (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x80)) {
      utf8proc_int32_t state = 0;
      auto prev = static_cast<utf8proc_int32_t>(d.Rune);
      while (i < s.size() && s[i] != '\x1b') {
        const Decoded next = DecodeRune(s.substr(i));
        const auto cur = static_cast<utf8proc_int32_t>(next.Rune);
        if (!next.Valid || utf8proc_grapheme_break_stateful(prev, cur, &state)) {
          break;
        }
        width += RuneWidth(next.Rune);
        prev = cur;
        i += next.Size;
      }
    }
    if (!visit(s.substr(start, i - start), width)) {
      return;
    }
  }
}

}  // namespace

int StringWidth(std::string_view s) {
  int width = 0;
  bool ascii = true;
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    return static_cast<int>(s.size());
  }
  forEachCluster(s, [&](std::string_view, int cells) {
    width += cells;
    return true;
  });
  return width;
}

std::string TruncateToWidth(std::string_view s, int cells, int* usedCells) {
  std::string out;
  int used = 0;
  bool full = false;
  forEachCluster(s, [&](std::string_view bytes, int width) {
    if (!bytes.empty() && bytes[0] == '\x1b') {
      out.append(bytes);
      return true;
    }
    if (full || used + width > cells) {
      full = true;
      return true;
    }
    out.append(bytes);
    used += width;
    return true;
  });
  if (usedCells != nullptr) {
    *usedCells = used;
  }
  return out;
}

std::string StripEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '\x1b') {
      i += EscapeLength(s.substr(i));
    } else {
      out.push_back(s[i++]);
    }
  }
  return out;
}

}  // namespace dravont::text
