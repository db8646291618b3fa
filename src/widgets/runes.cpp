/*
 * Turns UTF-8 into code points and back, keeping each undecodable byte as the code point
 * U+DC00+byte so that it returns unchanged when the text is encoded again. After an edit,
 * rejoinCarriedBytes and dropControls call each other until neither changes the text. The drawing
 * helpers pick reverse video or CursorMark, and faint or plain text, according to style::Shows.
 */
#include "widgets/runes.h"

#include <algorithm>

#include "style/style.h"
#include "text/utf8.h"
#include "text/width.h"

namespace dravont::widgets {

namespace {

// A byte b of 0x80 or more is stored as carriedByteBase+b, so 0xC3 becomes U+DCC3. ASCII bytes are
// never carried, which is why isCarriedByte tests only U+DC80 to U+DCFF.
constexpr char32_t carriedByteBase = 0xDC00;

bool isCarriedByte(char32_t r) {
  return r >= carriedByteBase + 0x80 && r <= carriedByteBase + 0xFF;
}

}  // namespace

std::u32string decodeRunes(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  // ASCII bytes skip DecodeRune and are stored as they are.
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    const text::Decoded d = text::DecodeRune(s.substr(i));
    // On a failed decode the lead byte is carried, and i moves on by whatever Size DecodeRune
    // reports.
    out.push_back(d.Valid ? d.Rune : carriedByteBase + b);
    i += d.Size;
  }
  return out;
}

void appendRunes(std::string& out, std::u32string_view runes) {
  for (const char32_t r : runes) {
    if (r < 0x80) {
      out.push_back(static_cast<char>(r));
    } else if (isCarriedByte(r)) {
      // Subtracting the base gives back the raw byte (U+DCC3 becomes 0xC3), written as is rather
      // than as the UTF-8 form of a surrogate.
      out.push_back(static_cast<char>(r - carriedByteBase));
    } else {
      text::AppendRune(out, r);
    }
  }
}

std::string encodeRunes(std::u32string_view runes) {
  std::string out;
  out.reserve(runes.size());
  appendRunes(out, runes);
  return out;
}

// Re-reading from bytes joins neighbours: [U+DCC3, U+DCA9] with pos 1 gives cursorByte 1, and the
// walk stops after "é" (2 bytes), so pos becomes 1, after the joined character.
void rejoinCarriedBytes(std::u32string& runes, std::size_t& pos) {
  // Dropping a control character can bring more carried bytes together.
  do {
    // With no carried bytes nothing can join, so the round trip is skipped.
    if (std::none_of(runes.begin(), runes.end(), isCarriedByte)) {
      return;
    }
    const std::size_t cursorByte = encodeRunes(runes.substr(0, pos)).size();
    std::u32string joined = decodeRunes(encodeRunes(runes));
    // The cursor goes after a character that now spans it.
    std::size_t byte = 0;
    pos = 0;
    while (pos < joined.size() && byte < cursorByte) {
      byte += encodeRunes(joined.substr(pos, 1)).size();
      ++pos;
    }
    runes = std::move(joined);
  } while (dropControls(runes, pos));
}

// Compacts in place. newPos is the count kept when i reaches pos, so "a\x01b" with pos 2 becomes
// "ab" with pos 1, and a pos at or past the end goes to the new end.
bool dropControls(std::u32string& runes, std::size_t& pos) {
  std::size_t kept = 0;
  std::size_t newPos = 0;
  for (std::size_t i = 0; i < runes.size(); ++i) {
    if (i == pos) {
      newPos = kept;
    }
    if (!text::IsControl(runes[i])) {
      runes[kept++] = runes[i];
    }
  }
  if (kept == runes.size()) {
    return false;
  }
  pos = pos >= runes.size() ? kept : newPos;
  runes.resize(kept);
  return true;
}

// This must agree cell for cell with appendDrawn, where a tab is one space and controls and
// carried bytes are drawn as U+FFFD.
int drawnWidth(char32_t rune) {
  if ((rune >= 0x20 && rune < 0x7F) || rune == '\t') {
    return 1;
  }
  if (text::IsControl(rune) || isCarriedByte(rune)) {
    return text::RuneWidth(text::ReplacementChar);
  }
  return text::RuneWidth(rune);
}

void appendDrawn(std::string& out, char32_t rune) {
  if (rune >= 0x20 && rune < 0x7F) {
    out.push_back(static_cast<char>(rune));
  } else if (rune == '\t') {
    out.push_back(' ');  // one cell, so the cursor's cell stays where the tab is
  } else if (text::IsControl(rune) || isCarriedByte(rune)) {
    text::AppendRune(out, text::ReplacementChar);
  } else {
    text::AppendRune(out, rune);
  }
}

bool isWordSpace(char32_t rune) {
  return text::IsSpace(rune);
}

// With "ab  cd" and pos 4, the spaces are skipped back to 2 and then the word back to 0.
std::size_t wordStartBefore(std::u32string_view s, std::size_t pos) {
  while (pos > 0 && isWordSpace(s[pos - 1])) {
    --pos;
  }
  while (pos > 0 && !isWordSpace(s[pos - 1])) {
    --pos;
  }
  return pos;
}

std::size_t wordEndAfter(std::u32string_view s, std::size_t pos) {
  while (pos < s.size() && isWordSpace(s[pos])) {
    ++pos;
  }
  while (pos < s.size() && !isWordSpace(s[pos])) {
    ++pos;
  }
  return pos;
}

bool cursorAsMark() {
  return !style::Shows(style::AttrReverse);
}

void appendReversed(std::string& out, std::string_view glyph) {
  if (cursorAsMark()) {
    out.append(glyph);
    return;
  }
  out.append("\x1b[7m");  // reverse video on
  out.append(glyph);
  out.append(style::Reset);
}

// With a mark, CursorMark is appended and counted before the fit check, so the glyph then needs
// width more cells after it.
bool appendCursorCell(std::string& out, int& cells, int limit, std::string_view glyph, int width,
                      bool cursor) {
  const bool mark = cursor && cursorAsMark();
  if (mark && cells < limit) {
    out.append(CursorMark);
    ++cells;
  }
  if (cells + width > limit) {
    return false;
  }
  if (cursor && !mark) {
    appendReversed(out, glyph);
  } else {
    out.append(glyph);
  }
  cells += width;
  return true;
}

// Empty text gets no escape codes.
void appendFaint(std::string& out, std::string_view text) {
  if (!style::Shows(style::AttrFaint) || text.empty()) {
    out.append(text);
    return;
  }
  out.append("\x1b[2m");  // faint on
  out.append(text);
  out.append(style::Reset);
}

}  // namespace dravont::widgets
