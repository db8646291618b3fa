// Soft wrapping, scrolling and drawing of the text area. Only the lines in
// the window (and, when scrolling, the few above the cursor) are measured.
#include <algorithm>
#include <charconv>
#include <utility>

#include "text/width.h"
#include "widgets/runes.h"
#include "widgets/text_area_state.h"

namespace dravont::widgets {

namespace {

constexpr std::string_view prompt = "┃ ";

int promptCells() {
  return text::StringWidth(prompt);
}

int numberDigits(const AreaState& s) {
  int digits = 1;
  for (std::size_t n = s.Lines.size(); n >= 10; n /= 10) {
    ++digits;
  }
  return std::max(digits, 3);
}

int numberCells(const AreaState& s) {
  return s.LineNumbers ? numberDigits(s) + 1 : 0;
}

std::size_t subRowOf(const std::vector<std::size_t>& starts, std::size_t col) {
  const auto it = std::upper_bound(starts.begin(), starts.end(), col);
  return static_cast<std::size_t>(it - starts.begin()) - 1;
}

std::size_t rowCount(const AreaState& s, std::size_t line) {
  return wrapStarts(decodeRunes(s.Lines[line]), areaTextWidth(s)).size();
}

// A visible row: a line and a row of its wrap; ordered top to bottom.
using RowPos = std::pair<std::size_t, std::size_t>;

// The row above `p`, or false at the first row of the text.
bool rowAbove(const AreaState& s, RowPos& p) {
  if (p.second > 0) {
    --p.second;
  } else if (p.first > 0) {
    --p.first;
    p.second = rowCount(s, p.first) - 1;
  } else {
    return false;
  }
  return true;
}

int cellsBetween(std::u32string_view runes, std::size_t from, std::size_t to) {
  int cells = 0;
  for (std::size_t i = from; i < to; ++i) {
    cells += drawnWidth(runes[i]);
  }
  return cells;
}

// The column on row `k` whose cell span holds cell `x`, or the row's last one.
std::size_t colAtCell(std::u32string_view runes, const std::vector<std::size_t>& starts,
                      std::size_t k, int x) {
  const std::size_t last = k + 1 < starts.size() ? starts[k + 1] - 1 : runes.size();
  std::size_t col = starts[k];
  int cells = 0;
  while (col < last && cells + drawnWidth(runes[col]) <= x) {
    cells += drawnWidth(runes[col++]);
  }
  return col;
}

void appendSpaces(std::string& out, int cells) {
  if (cells > 0) {
    out.append(static_cast<std::size_t>(cells), ' ');
  }
}

void appendNumber(std::string& out, const AreaState& s, std::size_t lineIdx, bool firstRow) {
  if (!s.LineNumbers) {
    return;
  }
  const int digits = numberDigits(s);
  if (!firstRow) {
    appendSpaces(out, digits + 1);
    return;
  }
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, lineIdx + 1);
  appendSpaces(out, digits - static_cast<int>(res.ptr - buf));
  out.append(buf, res.ptr);
  out.push_back(' ');
}

// One row of a line; `cursor` is the cursor's column when it is on this line.
// A cursor mark takes a cell of its own, so the row then loses its last glyph
// when it was full.
void appendRow(std::string& out, const AreaState& s, std::u32string_view runes,
               const std::vector<std::size_t>& starts, std::size_t k, std::size_t cursor) {
  const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : runes.size();
  const bool lastRow = k + 1 == starts.size();
  const int width = areaTextWidth(s);
  std::string content;
  int cells = 0;
  bool fits = true;
  for (std::size_t i = starts[k]; i < end && fits; ++i) {
    std::string glyph;
    appendDrawn(glyph, runes[i]);
    fits = appendCursorCell(content, cells, width, glyph, drawnWidth(runes[i]),
                            i == cursor && s.Focused);
  }
  if (fits && lastRow && cursor == runes.size() && s.Focused) {
    appendCursorCell(content, cells, width, " ", 1, true);
  }
  if (s.Focused) {
    out += content;
  } else {
    appendFaint(out, content);
  }
  appendSpaces(out, width - cells);
}

}  // namespace

int areaTextWidth(const AreaState& s) {
  // Two cells hold a wide character and the cursor cell always fits a row.
  return std::max(s.Width - promptCells() - numberCells(s), 2);
}

std::vector<std::size_t> wrapStarts(std::u32string_view line, int width) {
  std::vector<std::size_t> starts{0};
  int cells = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int w = drawnWidth(line[i]);
    if (cells + w > width && i > starts.back()) {
      starts.push_back(i);
      cells = 0;
    }
    cells += w;
  }
  if (cells + 1 > width) {
    starts.push_back(line.size());
  }
  return starts;
}

void moveAreaVertically(AreaState& s, int dir) {
  const int width = areaTextWidth(s);
  const std::u32string cur = decodeRunes(s.Lines[s.Row]);
  const std::vector<std::size_t> starts = wrapStarts(cur, width);
  const std::size_t k = subRowOf(starts, s.Col);
  if (s.GoalX < 0) {
    s.GoalX = cellsBetween(cur, starts[k], s.Col);
  }
  if (dir < 0 ? k > 0 : k + 1 < starts.size()) {
    s.Col = colAtCell(cur, starts, dir < 0 ? k - 1 : k + 1, s.GoalX);
    return;
  }
  if (dir < 0 ? s.Row == 0 : s.Row + 1 >= s.Lines.size()) {
    return;
  }
  s.Row = dir < 0 ? s.Row - 1 : s.Row + 1;
  const std::u32string next = decodeRunes(s.Lines[s.Row]);
  const std::vector<std::size_t> nextStarts = wrapStarts(next, width);
  s.Col = colAtCell(next, nextStarts, dir < 0 ? nextStarts.size() - 1 : 0, s.GoalX);
}

void fixAreaScroll(AreaState& s) {
  s.Row = std::min(s.Row, s.Lines.size() - 1);
  s.TopLine = std::min(s.TopLine, s.Lines.size() - 1);
  s.TopSub = std::min(s.TopSub, rowCount(s, s.TopLine) - 1);
  const std::vector<std::size_t> starts = wrapStarts(decodeRunes(s.Lines[s.Row]), areaTextWidth(s));
  const RowPos cursor{s.Row, subRowOf(starts, s.Col)};
  RowPos top{s.TopLine, s.TopSub};
  if (cursor < top) {
    top = cursor;
  } else {
    // The highest top that still shows the cursor's row at the bottom.
    RowPos lowest = cursor;
    for (int i = 1; i < s.Height && lowest != top && rowAbove(s, lowest); ++i) {
    }
    top = std::max(top, lowest);
  }
  s.TopLine = top.first;
  s.TopSub = top.second;
}

std::string renderArea(const AreaState& s) {
  const int width = areaTextWidth(s);
  std::string out;
  int drawn = 0;
  std::size_t sub = s.TopSub;
  for (std::size_t li = s.TopLine; li < s.Lines.size() && drawn < s.Height; ++li, sub = 0) {
    const std::u32string runes = decodeRunes(s.Lines[li]);
    const std::vector<std::size_t> starts = wrapStarts(runes, width);
    const std::size_t cursor = li == s.Row ? s.Col : std::u32string::npos;
    for (std::size_t k = sub; k < starts.size() && drawn < s.Height; ++k, ++drawn) {
      if (drawn > 0) {
        out.push_back('\n');
      }
      out += prompt;
      appendNumber(out, s, li, k == 0);
      appendRow(out, s, runes, starts, k, cursor);
    }
  }
  for (; drawn < s.Height; ++drawn) {
    if (drawn > 0) {
      out.push_back('\n');
    }
    out += prompt;
    appendSpaces(out, numberCells(s) + width);
  }
  return out;
}

}  // namespace dravont::widgets
