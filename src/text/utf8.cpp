/*
 * Decodes and encodes UTF-8 one code point at a time, and builds the string helpers on that single
 * step. Counting, offsets, trimming, case mapping, folded comparison and Printable all move
 * forward by DecodeRune's Size, so an invalid byte moves them on by exactly one byte. Such a byte
 * is then copied unchanged, compared byte for byte, or drawn as U+FFFD. Case mapping outside ASCII
 * goes to utf8proc; no state is kept between calls.
 */
#include "text/utf8.h"

#include <utf8proc.h>

namespace dravont::text {

Decoded DecodeRune(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  // The first byte is read without a size check, so `s` must not be empty.
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    return {b0, 1, true};
  }
  std::size_t len;
  char32_t rune;
  char32_t min;
  // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above would
  // exceed U+10FFFF, so they fall to the invalid branch.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, rune = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, rune = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, rune = b0 & 0x07, min = 0x10000;
  } else {
    return {ReplacementChar, 1, false};
  }
  // A sequence cut short by the end of `s` counts as one invalid byte, so the caller picks up
  // again at the next byte.
  if (n < len) {
    return {ReplacementChar, 1, false};
  }
  for (std::size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      return {ReplacementChar, 1, false};
    }
    // For E2 82 AC the lead gives 0x2, then (0x2<<6)|0x02 = 0x82, then (0x82<<6)|0x2C = 0x20AC.
    rune = (rune << 6) | (p[i] & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (rune < min || rune > 0x10FFFF || (rune >= 0xD800 && rune <= 0xDFFF)) {
    return {ReplacementChar, 1, false};
  }
  return {rune, len, true};
}

// The length is chosen by range: 0xE9 is below 0x800 and becomes 0xC0|3 = C3, then 0x80|0x29 = A9.
void AppendRune(std::string& out, char32_t rune) {
  if (rune < 0x80) {
    out.push_back(static_cast<char>(rune));
  } else if (rune < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (rune >> 6)));
    out.push_back(static_cast<char>(0x80 | (rune & 0x3F)));
  } else if (rune < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (rune >> 12)));
    out.push_back(static_cast<char>(0x80 | ((rune >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (rune & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (rune >> 18)));
    out.push_back(static_cast<char>(0x80 | ((rune >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((rune >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (rune & 0x3F)));
  }
}

std::string EncodeRune(char32_t rune) {
  std::string out;
  AppendRune(out, rune);
  return out;
}

std::size_t CountRunes(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const auto b = static_cast<unsigned char>(s[i]);
    // ASCII skips decoding. An invalid byte has Size 1, so it is counted once.
    i += b < 0x80 ? 1 : DecodeRune(s.substr(i)).Size;
  }
  return count;
}

std::size_t RuneOffset(std::string_view s, std::size_t runeIdx) {
  std::size_t i = 0;
  // The walk stops at the end of `s`, so any index past the last code point gives s.size().
  for (std::size_t r = 0; r < runeIdx && i < s.size(); ++r) {
    i += DecodeRune(s.substr(i)).Size;
  }
  return i;
}

bool IsSpace(char32_t r) {
  switch (r) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return r >= 0x2000 && r <= 0x200A;
  }
}

std::string_view TrimSpace(std::string_view s) {
  std::size_t start = 0;
  while (start < s.size()) {
    const Decoded d = DecodeRune(s.substr(start));
    if (!d.Valid || !IsSpace(d.Rune)) {
      break;
    }
    start += d.Size;
  }
  std::size_t end = s.size();
  while (end > start) {
    // Step back to the start of the last code point.
    std::size_t begin = end - 1;
    // It steps back over at most three continuation bytes, which is the longest tail a valid
    // sequence has.
    while (begin > start && end - begin < 4 &&
           (static_cast<unsigned char>(s[begin]) & 0xC0) == 0x80) {
      --begin;
    }
    const Decoded d = DecodeRune(s.substr(begin, end - begin));
    // If the decode does not use exactly the bytes up to `end`, the tail is a stray or broken
    // sequence, and trimming stops there.
    if (!d.Valid || d.Size != end - begin || !IsSpace(d.Rune)) {
      break;
    }
    end = begin;
  }
  return s.substr(start, end - start);
}

namespace {

template <class Map>
std::string mapRunes(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeRune(s.substr(i));
    if (d.Valid) {
      AppendRune(out, map(d.Rune));
    } else {
      // The invalid byte is kept as it is; `d.Size` is 1, so the walk goes on at the next byte.
      out.push_back(s[i]);
    }
    i += d.Size;
  }
  return out;
}

}  // namespace

// ASCII is mapped here, so that words such as type names and options never
// reach the Unicode tables.
std::string ToLower(std::string_view s) {
  return mapRunes(s, [](char32_t r) -> char32_t {
    if (r < 0x80) {
      return (r >= 'A' && r <= 'Z') ? r + 32 : r;
    }
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(r)));
  });
}

std::string ToUpper(std::string_view s) {
  return mapRunes(s, [](char32_t r) -> char32_t {
    if (r < 0x80) {
      return (r >= 'a' && r <= 'z') ? r - 32 : r;
    }
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(r)));
  });
}

char32_t FoldRune(char32_t r) {
  if (r < 0x80) {
    return (r >= 'A' && r <= 'Z') ? r + 32 : r;
  }
  // The Turkish dotted capital I and dotless small i fold only to themselves;
  // case mapping would send both to a plain i.
  if (r == 0x130 || r == 0x131) {
    return r;
  }
  // Upper then lower joins the members of a simple folding orbit
  // (k, K and the Kelvin sign; s, S and long s; the three sigmas).
  const auto upper = utf8proc_toupper(static_cast<utf8proc_int32_t>(r));
  return static_cast<char32_t>(utf8proc_tolower(upper));
}

bool EqualFold(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const Decoded da = DecodeRune(a.substr(i));
    const Decoded db = DecodeRune(b.substr(j));
    if (!da.Valid || !db.Valid) {
      // Two invalid bytes match only when the bytes are identical. A valid code point never
      // matches an invalid byte.
      if (da.Valid != db.Valid || a[i] != b[j]) {
        return false;
      }
    } else if (da.Rune != db.Rune && FoldRune(da.Rune) != FoldRune(db.Rune)) {
      return false;
    }
    i += da.Size;
    j += db.Size;
  }
  // Both strings must be used up, so a string is never equal to a mere prefix of the other.
  return i == a.size() && j == b.size();
}

bool IsControl(char32_t r) {
  return r < 0x20 || (r >= 0x7F && r <= 0x9F);
}

std::string Printable(std::string_view s, bool keepNewlines) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Printable ASCII is copied without decoding.
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(s[i++]);
      continue;
    }
    const Decoded d = DecodeRune(s.substr(i));
    // A tab is always kept. A line feed is kept only when `keepNewlines` is set.
    const bool allowed = d.Rune == '\t' || (keepNewlines && d.Rune == '\n');
    if (!d.Valid || (IsControl(d.Rune) && !allowed)) {
      AppendRune(out, ReplacementChar);
    } else {
      // Valid text that is allowed is copied as its original bytes, not re-encoded.
      out.append(s.substr(i, d.Size));
    }
    i += d.Size;
  }
  return out;
}

}  // namespace dravont::text
