#include "text/width.h"

#include <utf8proc.h>

#include <iterator>

#include "text/utf8.h"

namespace dravont::text {

// A short form draws little beyond Latin text and its own frame, and each
// lookup in the tables faults in pages of them at start-up.
bool TableFree(char32_t rune) {
  return rune < 0x300 || (rune >= 0x2190 && rune <= 0x2193) ||  // arrows
         (rune >= 0x2500 && rune <= 0x257F) ||                  // box drawing
         rune == 0x25B2 || rune == 0x25B6 || rune == 0x25BC ||  // triangles
         rune == 0x25CB || rune == 0x25CF;                      // circles
}

bool LoneAscii(std::string_view s) {
  if (s.empty()) {
    return false;
  }
  const auto first = static_cast<unsigned char>(s[0]);
  return first >= 0x20 && first < 0x7F &&
         (s.size() == 1 || static_cast<unsigned char>(s[1]) < 0x80);
}

int RuneWidth(char32_t rune) {
  if (rune >= 0x20 && rune < 0x7F) {
    return 1;
  }
  if (rune < 0x20 || (rune >= 0x7F && rune < 0xA0)) {
    return 0;
  }
  if (TableFree(rune)) {
    return rune == 0xAD ? 0 : 1;  // the soft hyphen is a format character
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
    int cells = 0;
    const std::size_t len = NextCluster(s.substr(i), &cells);
    if (!visit(s.substr(i, len), cells)) {
      return;
    }
    i += len;
  }
}

// Regional indicators pair into flags; terminals draw a pair as one or two glyphs.
bool isRegionalIndicator(char32_t rune) {
  return rune >= 0x1F1E6 && rune <= 0x1F1FF;
}

// East Asian ambiguous symbols that CJK terminals draw two cells wide:
// enclosed numbers, card and chess symbols, dingbat numbers, private-use
// glyphs. Latin, Greek and Cyrillic letters, punctuation, arrows and the box,
// block and shape characters every form is drawn with are ambiguous too, yet
// no terminal in use widens them without also breaking every box it draws,
// so those are taken as one cell.
constexpr char32_t DisputedAmbiguous[][2] = {
    {0x2460, 0x24E9},   {0x24EB, 0x24FF},   {0x2605, 0x2606},    {0x2609, 0x2609},
    {0x260E, 0x260F},   {0x261C, 0x261C},   {0x261E, 0x261E},    {0x2640, 0x2640},
    {0x2642, 0x2642},   {0x2660, 0x2661},   {0x2663, 0x2665},    {0x2667, 0x266A},
    {0x266C, 0x266D},   {0x266F, 0x266F},   {0x269E, 0x269F},    {0x26BF, 0x26BF},
    {0x26C6, 0x26CD},   {0x26CF, 0x26D3},   {0x26D5, 0x26E1},    {0x26E3, 0x26E3},
    {0x26E8, 0x26E9},   {0x26EB, 0x26F1},   {0x26F4, 0x26F4},    {0x26F6, 0x26F9},
    {0x26FB, 0x26FC},   {0x26FE, 0x26FF},   {0x273D, 0x273D},    {0x2776, 0x277F},
    {0x2B56, 0x2B59},   {0x3248, 0x324F},   {0xE000, 0xF8FF},    {0xFFFD, 0xFFFD},
    {0x1F100, 0x1F10A}, {0x1F110, 0x1F12D}, {0x1F130, 0x1F169},  {0x1F170, 0x1F18D},
    {0x1F18F, 0x1F190}, {0x1F19B, 0x1F1AC}, {0xF0000, 0x10FFFD},
};

constexpr bool inOrder() {
  for (std::size_t i = 1; i < std::size(DisputedAmbiguous); ++i) {
    if (DisputedAmbiguous[i][0] <= DisputedAmbiguous[i - 1][1]) {
      return false;
    }
  }
  return true;
}

static_assert(inOrder(), "disputedAmbiguous stops at the first range past the rune");

bool disputedAmbiguous(char32_t rune) {
  // The ranges are in order: the frame's own box characters stop early.
  for (const auto& range : DisputedAmbiguous) {
    if (rune < range[0]) {
      return false;
    }
    if (rune <= range[1]) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::size_t LoneTableFree(std::string_view s, int* cells) {
  const Decoded d = DecodeRune(s);
  if (!d.Valid || !TableFree(d.Rune)) {
    return 0;
  }
  // ASCII, an invalid byte or another table-free code point ends the
  // cluster, as the walk below would find.
  const std::string_view after = s.substr(d.Size);
  if (!after.empty() && static_cast<unsigned char>(after[0]) >= 0x80) {
    const Decoded next = DecodeRune(after);
    if (next.Valid && !TableFree(next.Rune)) {
      return 0;
    }
  }
  *cells = RuneWidth(d.Rune);
  return d.Size;
}

std::size_t NextCluster(std::string_view s, int* cells) {
  *cells = 0;
  if (s.empty()) {
    return 0;
  }
  if (s[0] == '\x1b') {
    return EscapeLength(s);
  }
  // Most of any text.
  if (LoneAscii(s)) {
    *cells = 1;
    return 1;
  }
  if (const std::size_t lone = LoneTableFree(s, cells); lone > 0) {
    return lone;
  }
  Decoded d = DecodeRune(s);
  int width = RuneWidth(d.Rune);
  std::size_t i = d.Size;
  if (d.Rune >= 0x80 || (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x80)) {
    utf8proc_int32_t state = 0;
    auto prev = static_cast<utf8proc_int32_t>(d.Rune);
    while (i < s.size() && s[i] != '\x1b') {
      const Decoded next = DecodeRune(s.substr(i));
      const auto cur = static_cast<utf8proc_int32_t>(next.Rune);
      // Two table-free code points never join, but CR LF.
      if (!next.Valid ||
          (TableFree(static_cast<char32_t>(prev)) && TableFree(next.Rune) &&
           !(prev == '\r' && cur == '\n')) ||
          utf8proc_grapheme_break_stateful(prev, cur, &state)) {
        break;
      }
      width += RuneWidth(next.Rune);
      prev = cur;
      i += next.Size;
    }
  }
  *cells = width;
  return i;
}

bool DisputedWidth(std::string_view cluster) {
  for (std::size_t i = 0; i < cluster.size();) {
    const Decoded d = DecodeRune(cluster.substr(i));
    i += d.Size;
    if (d.Rune < 0x80) {
      continue;
    }
    // A joiner or an emoji variation selector: some terminals draw the
    // sequence as one glyph, others as each of its code points.
    if (d.Rune == 0x200D || d.Rune == 0xFE0F || isRegionalIndicator(d.Rune)) {
      return true;
    }
    if (disputedAmbiguous(d.Rune)) {
      return true;
    }
  }
  return false;
}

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
