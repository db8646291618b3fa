// The text area's editing keys. Each works on the cursor's line decoded to
// code points and stores it back, so a key costs the length of one line.
#include <algorithm>
#include <array>

#include "text/utf8.h"
#include "widgets/runes.h"
#include "widgets/text_area.h"
#include "widgets/text_area_state.h"

namespace dravont::widgets {

namespace {

// Each editing command has one value here; bindings maps key names to them and apply carries them
// out.
enum class Action {
  Newline,
  Up,
  Down,
  Right,
  Left,
  WordRight,
  WordLeft,
  Backspace,
  Delete,
  DeleteWordBefore,
  DeleteWordAfter,
  DeleteToLineStart,
  DeleteToLineEnd,
  LineStart,
  LineEnd,
  TextStart,
  TextEnd,
  Capitalize,
  Lower,
  Upper,
  Transpose,
  Nothing,
};

struct Binding {
  std::string_view Name;
  Action Act;
};

// applyAreaKey searches this list linearly for an exact name, and several names may share one
// action.
constexpr std::array bindings{
    Binding{"enter", Action::Newline},
    Binding{"up", Action::Up},
    Binding{"ctrl+p", Action::Up},
    Binding{"down", Action::Down},
    Binding{"ctrl+n", Action::Down},
    Binding{"right", Action::Right},
    Binding{"ctrl+f", Action::Right},
    Binding{"left", Action::Left},
    Binding{"ctrl+b", Action::Left},
    Binding{"alt+right", Action::WordRight},
    Binding{"alt+f", Action::WordRight},
    Binding{"alt+left", Action::WordLeft},
    Binding{"alt+b", Action::WordLeft},
    Binding{"backspace", Action::Backspace},
    Binding{"ctrl+h", Action::Backspace},
    Binding{"delete", Action::Delete},
    Binding{"ctrl+d", Action::Delete},
    Binding{"alt+backspace", Action::DeleteWordBefore},
    Binding{"ctrl+w", Action::DeleteWordBefore},
    Binding{"alt+delete", Action::DeleteWordAfter},
    Binding{"alt+d", Action::DeleteWordAfter},
    Binding{"ctrl+u", Action::DeleteToLineStart},
    Binding{"ctrl+k", Action::DeleteToLineEnd},
    Binding{"home", Action::LineStart},
    Binding{"ctrl+a", Action::LineStart},
    Binding{"end", Action::LineEnd},
    Binding{"ctrl+e", Action::LineEnd},
    Binding{"ctrl+home", Action::TextStart},
    Binding{"alt+<", Action::TextStart},
    Binding{"ctrl+end", Action::TextEnd},
    Binding{"alt+>", Action::TextEnd},
    Binding{"alt+c", Action::Capitalize},
    Binding{"alt+l", Action::Lower},
    Binding{"alt+u", Action::Upper},
    Binding{"ctrl+t", Action::Transpose},
    // No clipboard: a paste arrives from the terminal as its own message.
    Binding{"ctrl+v", Action::Nothing},
};

// Decodes the stored bytes on each call, costing the length of one line.
std::u32string line(const AreaState& s, std::size_t row) {
  return decodeRunes(s.Lines[row]);
}

std::size_t lineLen(const AreaState& s, std::size_t row) {
  return text::CountRunes(s.Lines[row]);
}

// Needs from <= to <= the line's length. Chars follows through setAreaLine and the cursor lands at
// `from`, so "hello" with Col 3 and a backspace (erase [2,3)) becomes "helo" with Col 2.
void eraseInLine(AreaState& s, std::size_t from, std::size_t to) {
  std::u32string cur = line(s, s.Row);
  cur.erase(from, to - from);
  setAreaLine(s, s.Row, cur);
  s.Col = from;
}

// Once MaxEnterLines lines exist, Enter does nothing. Two empty pieces split the line at the
// cursor and leave it at column 0 of the new line.
void newline(AreaState& s) {
  if (s.Lines.size() >= TextArea::MaxEnterLines) {
    return;
  }
  insertAreaLines(s, {std::u32string(), std::u32string()});
}

// At a line's end the cursor wraps to the next line's start. At the last line's end it stays; left
// mirrors this.
void right(AreaState& s) {
  if (s.Col < lineLen(s, s.Row)) {
    ++s.Col;
  } else if (s.Row + 1 < s.Lines.size()) {
    ++s.Row;
    s.Col = 0;
  }
}

void left(AreaState& s) {
  if (s.Col > 0) {
    --s.Col;
  } else if (s.Row > 0) {
    --s.Row;
    s.Col = lineLen(s, s.Row);
  }
}

// Skips white space forward, line ends included; returns the cursor's line.
std::u32string skipSpacesForward(AreaState& s) {
  std::u32string cur = line(s, s.Row);
  while (true) {
    while (s.Col < cur.size() && isWordSpace(cur[s.Col])) {
      ++s.Col;
    }
    // Stops at the first character that is not white space, or at the end of the last line.
    if (s.Col < cur.size() || s.Row + 1 >= s.Lines.size()) {
      return cur;
    }
    ++s.Row;
    s.Col = 0;
    cur = line(s, s.Row);
  }
}

void wordRight(AreaState& s) {
  const std::u32string cur = skipSpacesForward(s);
  s.Col = wordEndAfter(cur, s.Col);
}

// Crosses line ends backward over blank lines and white space, then takes the word start on the
// line where it stopped; at row 0 it stops at column 0.
void wordLeft(AreaState& s) {
  std::u32string cur = line(s, s.Row);
  while (true) {
    while (s.Col > 0 && isWordSpace(cur[s.Col - 1])) {
      --s.Col;
    }
    if (s.Col > 0 || s.Row == 0) {
      break;
    }
    --s.Row;
    cur = line(s, s.Row);
    s.Col = cur.size();
  }
  s.Col = wordStartBefore(cur, s.Col);
}

// Deletes the break before the cursor's line, joining it to the line above.
void joinAbove(AreaState& s) {
  if (s.Row == 0) {
    return;
  }
  s.Col = lineLen(s, s.Row - 1);
  s.Lines[s.Row - 1] += s.Lines[s.Row];
  s.Lines.erase(s.Lines.begin() + static_cast<std::ptrdiff_t>(s.Row));
  --s.Chars;  // the line break
  --s.Row;
}

// Deletes the break after the cursor's line, joining the next line to it.
void joinBelow(AreaState& s) {
  if (s.Row + 1 >= s.Lines.size()) {
    return;
  }
  s.Lines[s.Row] += s.Lines[s.Row + 1];
  s.Lines.erase(s.Lines.begin() + static_cast<std::ptrdiff_t>(s.Row + 1));
  --s.Chars;  // the line break
}

// At column 0 the break is deleted instead; at row 0, column 0 nothing happens.
void backspace(AreaState& s) {
  if (s.Col == 0) {
    joinAbove(s);
  } else {
    eraseInLine(s, s.Col - 1, s.Col);
  }
}

void deleteForward(AreaState& s) {
  if (s.Col >= lineLen(s, s.Row)) {
    joinBelow(s);
  } else {
    eraseInLine(s, s.Col, s.Col + 1);
  }
}

void deleteWordBefore(AreaState& s) {
  if (s.Col == 0) {
    joinAbove(s);
  } else {
    // The same word rule as wordStartBefore, limited to the current line.
    eraseInLine(s, wordStartBefore(line(s, s.Row), s.Col), s.Col);
  }
}

void deleteWordAfter(AreaState& s) {
  const std::u32string cur = line(s, s.Row);
  if (s.Col >= cur.size()) {
    joinBelow(s);
  } else {
    // Removes the white space after the cursor and the word that follows it, within the line.
    eraseInLine(s, s.Col, wordEndAfter(cur, s.Col));
  }
}

void deleteToLineStart(AreaState& s) {
  if (s.Col == 0) {
    joinAbove(s);
  } else {
    eraseInLine(s, 0, s.Col);
  }
}

void deleteToLineEnd(AreaState& s) {
  const std::size_t len = lineLen(s, s.Row);
  if (s.Col >= len) {
    joinBelow(s);
  } else {
    eraseInLine(s, s.Col, len);
  }
}

char32_t mapCase(char32_t r, bool upper) {
  if (r >= 0xD800 && r <= 0xDFFF) {
    return r;  // a carried byte has no case
  }
  // Case mapping goes through the UTF-8 string functions, and only the first code point of the
  // mapped string is kept.
  const std::string enc = text::EncodeRune(r);
  return text::DecodeRune(upper ? text::ToUpper(enc) : text::ToLower(enc)).Rune;
}

enum class Case { Capital, Lower, Upper };

// Changes the case of the next word and moves past it.
void changeWordCase(AreaState& s, Case how) {
  // skipSpacesForward may move the cursor to a later row, so the word changed is on that row.
  // Capital makes the first character upper and the rest lower, so "hELLO" becomes "Hello".
  std::u32string cur = skipSpacesForward(s);
  const std::size_t start = s.Col;
  const std::size_t end = wordEndAfter(cur, start);
  for (std::size_t i = start; i < end; ++i) {
    const bool upper = how == Case::Upper || (how == Case::Capital && i == start);
    cur[i] = mapCase(cur[i], upper);
  }
  setAreaLine(s, s.Row, cur);
  s.Col = end;
}

// Swaps the characters around the cursor; at the end of a line, the last two.
void transpose(AreaState& s) {
  std::u32string cur = line(s, s.Row);
  // "abc" with Col 3 becomes "acb" with Col 3, and Col 1 becomes "bac" with Col 2.
  if (s.Col == 0 || cur.size() < 2) {
    return;
  }
  if (s.Col >= cur.size()) {
    std::swap(cur[cur.size() - 2], cur[cur.size() - 1]);
  } else {
    std::swap(cur[s.Col - 1], cur[s.Col]);
    ++s.Col;
  }
  setAreaLine(s, s.Row, cur);
}

void apply(AreaState& s, Action act) {
  switch (act) {
    case Action::Newline:
      return newline(s);
    case Action::Up:
      return moveAreaVertically(s, -1);
    case Action::Down:
      return moveAreaVertically(s, +1);
    case Action::Right:
      return right(s);
    case Action::Left:
      return left(s);
    case Action::WordRight:
      return wordRight(s);
    case Action::WordLeft:
      return wordLeft(s);
    case Action::Backspace:
      return backspace(s);
    case Action::Delete:
      return deleteForward(s);
    case Action::DeleteWordBefore:
      return deleteWordBefore(s);
    case Action::DeleteWordAfter:
      return deleteWordAfter(s);
    case Action::DeleteToLineStart:
      return deleteToLineStart(s);
    case Action::DeleteToLineEnd:
      return deleteToLineEnd(s);
    case Action::LineStart:
      s.Col = 0;
      return;
    case Action::LineEnd:
      s.Col = lineLen(s, s.Row);
      return;
    case Action::TextStart:
      s.Row = 0;
      s.Col = 0;
      return;
    case Action::TextEnd:
      s.Row = s.Lines.size() - 1;
      s.Col = lineLen(s, s.Row);
      return;
    case Action::Capitalize:
      return changeWordCase(s, Case::Capital);
    case Action::Lower:
      return changeWordCase(s, Case::Lower);
    case Action::Upper:
      return changeWordCase(s, Case::Upper);
    case Action::Transpose:
      return transpose(s);
    case Action::Nothing:
      return;
  }
}

}  // namespace

void setAreaLine(AreaState& s, std::size_t row, std::u32string_view runes) {
  // Chars moves by the difference in character counts: a 5-character line replaced by 4 characters
  // lowers it by 1.
  s.Chars = s.Chars - text::CountRunes(s.Lines[row]) + runes.size();
  s.Lines[row] = encodeRunes(runes);
}

// Always returns at least one line. CR and LF each break a line, so "a\r\nb" gives "a", "", "b".
// Once maxLines lines exist, the rest of the text is dropped at the next break.
std::vector<std::u32string> splitAreaText(std::string_view text, std::size_t maxLines) {
  std::vector<std::u32string> lines(1);
  for (const char32_t r : decodeRunes(text)) {
    if (r == '\r' || r == '\n') {
      if (lines.size() >= maxLines) {
        break;
      }
      lines.emplace_back();
    } else if (r == '\t') {
      lines.back().append(4, U' ');
    } else if (!text::IsControl(r)) {
      lines.back().push_back(r);
    }
  }
  // Undecodable bytes left side by side may now spell a character.
  for (std::u32string& l : lines) {
    std::size_t end = l.size();
    // The position is a throwaway at the line's end; only the rejoined characters matter.
    rejoinCarriedBytes(l, end);
  }
  return lines;
}

void insertAreaLines(AreaState& s, std::vector<std::u32string> pieces) {
  // The first piece joins the cursor's line, so room new lines allow room+1 pieces; with MaxLines
  // lines already, only the first piece is kept and is inserted in the line.
  const std::size_t room = TextArea::MaxLines - std::min(s.Lines.size(), TextArea::MaxLines);
  pieces.resize(std::min(pieces.size(), room + 1));
  // The pieces' characters and one line break between each two.
  s.Chars += pieces.size() - 1;
  for (const std::u32string& piece : pieces) {
    s.Chars += piece.size();
  }
  std::u32string cur = line(s, s.Row);
  const std::u32string tail = cur.substr(s.Col);
  cur.resize(s.Col);
  cur += pieces.front();
  if (pieces.size() == 1) {
    s.Col = cur.size();
    s.Lines[s.Row] = encodeRunes(cur + tail);
    return;
  }
  // "ab|cd" with {"x","y"} becomes "abx" and "ycd", with Row one lower and Col 1, after the last
  // piece.
  s.Lines[s.Row] = encodeRunes(cur);
  std::vector<std::string> added;
  added.reserve(pieces.size() - 1);
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    added.push_back(encodeRunes(pieces[i]));
  }
  s.Col = pieces.back().size();
  added.back() += encodeRunes(tail);
  s.Lines.insert(s.Lines.begin() + static_cast<std::ptrdiff_t>(s.Row + 1),
                 std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  s.Row += added.size();
}

// Returns false for an unbound name so Update can take the key as typed text.
bool applyAreaKey(AreaState& s, std::string_view name) {
  const auto* b = std::find_if(bindings.begin(), bindings.end(),
                               [&](const Binding& x) { return x.Name == name; });
  if (b == bindings.end()) {
    return false;
  }
  // Every action except Up and Down clears GoalX to -1; Up and Down leave it for
  // moveAreaVertically.
  if (b->Act != Action::Up && b->Act != Action::Down) {
    s.GoalX = -1;
  }
  apply(s, b->Act);
  return true;
}

}  // namespace dravont::widgets
