/*
 * Builds a double-quoted copy of a string for messages. `QuoteText` decodes one code point at a
 * time and hands each valid one to `appendRune`. That function picks the first form that fits: a
 * backslash before a quote or backslash, the character itself when printable, a one-letter escape,
 * or a hex escape of two, four or eight digits. Bytes that do not decode are written as \x and the
 * byte at the current position.
 */
#include "cli/quote.h"

#include <utf8proc.h>

#include "text/utf8.h"

namespace dravont::cli {

namespace {

constexpr std::string_view hexDigits = "0123456789abcdef";

// Writes `digits` nibbles, most significant first: (0x7F, 2) gives "7f" and (0xA0, 4) gives
// "00a0".
void appendHex(std::string& out, char32_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out.push_back(hexDigits[(value >> shift) & 0xF]);
  }
}

// Letters, marks, numbers, punctuation, symbols and the ASCII space.
bool isPrintable(char32_t r) {
  if (r == ' ') {
    return true;
  }
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(r))) {
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
      return false;
    default:
      return true;
  }
}

bool appendShortEscape(std::string& out, char32_t r) {
  constexpr std::string_view from = "\a\b\f\n\r\t\v";
  constexpr std::string_view to = "abfnrtv";
  // The range check keeps a code point from matching after the char cast drops its high bits. NUL
  // is not in `from`, so it falls through to \x00.
  const std::size_t at = r < 0x80 ? from.find(static_cast<char>(r)) : std::string_view::npos;
  if (at == std::string_view::npos) {
    return false;
  }
  out.push_back('\\');
  out.push_back(to[at]);
  return true;
}

void appendRune(std::string& out, char32_t r) {
  if (r == '"' || r == '\\') {
    out.push_back('\\');
    out.push_back(static_cast<char>(r));
  } else if (isPrintable(r)) {
    text::AppendRune(out, r);
  } else if (appendShortEscape(out, r)) {
  } else if (r < ' ' || r == 0x7F) {
    out += "\\x";
    appendHex(out, r, 2);
  } else if (r < 0x10000) {
    out += "\\u";
    appendHex(out, r, 4);
  } else {
    out += "\\U";
    appendHex(out, r, 8);
  }
}

}  // namespace

std::string QuoteText(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const text::Decoded d = text::DecodeRune(s.substr(i));
    if (d.Valid) {
      appendRune(out, d.Rune);
    } else {
      out += "\\x";
      appendHex(out, static_cast<unsigned char>(s[i]), 2);
    }
    i += d.Size;
  }
  out += '"';
  return out;
}

}  // namespace dravont::cli
