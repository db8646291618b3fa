// The text area's state and the operations its source files share. Lines are
// kept as UTF-8 so the form's call to Value after every key is a plain join;
// the line being edited is decoded to code points only while a key works on
// it. Scrolling is kept as the first visible row (a line and a row of its
// soft wrap), so nothing above the window is measured on a keystroke.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dravont::widgets {

struct AreaState {
  std::vector<std::string> Lines{std::string()};
  std::size_t Row = 0;  // cursor line
  std::size_t Col = 0;  // cursor column, in characters
  int Width = 80;       // whole view, prompt included
  int Height = 10;
  bool LineNumbers = false;
  bool Focused = false;
  std::size_t TopLine = 0;  // first visible row: this line ...
  std::size_t TopSub = 0;   // ... and this row of its wrap
  int GoalX = -1;           // cell column kept across up and down moves; -1 when unset
  // Characters of the whole text, line breaks included, kept as it changes so
  // that the form need not count a long text on every key.
  std::size_t Chars = 0;
};

// Replaces line `row` with `runes`, keeping Chars.
void setAreaLine(AreaState& s, std::size_t row, std::u32string_view runes);

// Splits a text into lines: CR and LF each end a line, a tab becomes four
// spaces, other control characters are dropped; at most `maxLines` lines.
std::vector<std::u32string> splitAreaText(std::string_view text, std::size_t maxLines);

// Applies the text area's editing key `name`; false when the key is not one.
bool applyAreaKey(AreaState& s, std::string_view name);

// Inserts split lines at the cursor, dropping lines past the text area's limit.
void insertAreaLines(AreaState& s, std::vector<std::u32string> pieces);

// Cells per row for the text, after the prompt and any line numbers.
int areaTextWidth(const AreaState& s);

// Start of each soft-wrapped row of `line`; a line that fills its last row
// gets one more, empty, row for the cursor at its end.
std::vector<std::size_t> wrapStarts(std::u32string_view line, int width);

// Moves the cursor one visual row up (dir < 0) or down, keeping its cell column.
void moveAreaVertically(AreaState& s, int dir);

// Scrolls just enough to keep the cursor's row in the window.
void fixAreaScroll(AreaState& s);

// The view: exactly Height rows of the view's width.
std::string renderArea(const AreaState& s);

}  // namespace dravont::widgets
