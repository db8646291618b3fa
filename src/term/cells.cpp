#include "term/cells.h"

#include <algorithm>
#include <charconv>

#include "text/utf8.h"
#include "text/width.h"

namespace dravont::term {

namespace {

// SGR 0: back to the default colours and attributes.
constexpr std::string_view ResetStyle = "\x1b[0m";
// CSI K: erase from the cursor to the end of its line.
constexpr std::string_view EraseRest = "\x1b[K";
// CSI J: erase from the cursor to the end of the screen.
constexpr std::string_view EraseBelow = "\x1b[J";
// Unchanged cells cheaper to rewrite than to skip with a cursor move.
constexpr std::size_t GapBytes = 4;

// True for an SGR that starts from the default style (SGR 0 or an empty SGR,
// alone or followed by more attributes).
bool startsFresh(std::string_view esc) {
  return esc == "\x1b[m" || esc.starts_with("\x1b[0m") || esc.starts_with("\x1b[0;") ||
         esc.starts_with("\x1b[;");
}

bool isPlain(const Cell& cell) {
  return cell.Width == 1 && !cell.Disputed;
}

// True when the glyph is one code point, all that REP repeats: terminals
// read "the preceding character" as the last code point, the accent of a
// letter written with a combining mark.
bool oneCodePoint(std::uint32_t glyph) {
  if ((glyph & 0xFF) == LongGlyph) {
    return false;
  }
  char bytes[4];
  std::size_t n = 0;
  for (; glyph != 0; glyph >>= 8) {
    bytes[n++] = static_cast<char>(glyph & 0xFF);
  }
  return text::DecodeRune(std::string_view(bytes, n)).Size == n;
}

bool isBlank(const Cell& cell) {
  return cell.Glyph == ' ' && cell.Style == 0;
}

// Marks every column a changed cluster covers, in either line, and the column
// after a changed disputed cluster, which the terminal may have drawn over or
// left as it was. Past the end of a known line the screen is blank, so an
// unstyled space there needs no writing.
std::vector<char> changedColumns(const CellLine& before, const CellLine& after, bool known) {
  const std::size_t n = after.size();
  std::vector<char> changed(n);
  for (std::size_t c = 0; c < n; ++c) {
    changed[c] = c >= before.size() ? !(known && isBlank(after[c])) : before[c] != after[c];
  }
  auto spread = [&](const CellLine& line) {
    for (std::size_t c = 0; c < line.size() && c < n; ++c) {
      const std::size_t w = line[c].Width;
      if (w < 2 && !line[c].Disputed) {
        continue;
      }
      const std::size_t last = std::min(n, c + w + (line[c].Disputed ? 1 : 0));
      if (std::any_of(changed.begin() + c, changed.begin() + std::min(n, c + w),
                      [](char x) { return x != 0; })) {
        std::fill(changed.begin() + c, changed.begin() + last, 1);
      }
    }
  };
  spread(before);
  spread(after);
  // A covered column that changed takes the cluster covering it along.
  for (std::size_t c = n; c-- > 1;) {
    if (changed[c] && after[c].Width == 0) {
      changed[c - 1] = 1;
    }
  }
  return changed;
}

class LineWriter {
 public:
  LineWriter(const CellTable& table, const RendererOptions& opts, Pen& pen, std::string& out)
      : table_(table), opts_(opts), pen_(pen), out_(out) {}

  // Moves to column `col`, rewriting a short run of plain cells when that is
  // cheaper than a cursor move.
  void moveTo(int col, const CellLine& line) {
    if (pen_.Col == col) {
      return;
    }
    if (pen_.Col < col && fillGap(col, line)) {
      return;
    }
    if (col == 0) {
      out_ += '\r';
    } else if (pen_.Col < col && col - pen_.Col < 10) {
      AppendCsi(out_, col - pen_.Col, 'C');  // CSI n C: cursor forward
    } else {
      toColumn(col);
    }
    pen_.Col = col;
  }

  // Puts the cursor on column `col` of its line from anywhere on it.
  void toColumn(int col) {
    if (opts_.ColumnAddress) {
      AppendCsi(out_, col + 1, 'G');  // CSI n G: cursor to column n
      return;
    }
    out_ += '\r';
    if (col > 0) {
      AppendCsi(out_, col, 'C');  // CSI n C: cursor forward
    }
  }

  // Writes the cell at `col` (and the same cell repeated after it); returns
  // the column after what was written.
  std::size_t write(const CellLine& line, std::size_t col) {
    const Cell& cell = line[col];
    setStyle(cell.Style);
    if (cell.Disputed) {
      // CSI n X blanks the cells the frame gives the cluster, in case the
      // terminal draws it narrower; CSI n G then puts the cursor where the
      // frame goes on, whatever width the terminal gave it.
      if (opts_.EraseChars) {
        AppendCsi(out_, cell.Width, 'X');
      } else {
        out_.append(cell.Width, ' ');
        AppendCsi(out_, cell.Width, 'D');  // CSI n D: cursor back over the blanks
      }
      table_.AppendGlyph(cell.Glyph, out_);
      toColumn(static_cast<int>(col) + cell.Width);
      pen_.Col = static_cast<int>(col) + cell.Width;
      return col + cell.Width;
    }
    table_.AppendGlyph(cell.Glyph, out_);
    std::size_t next = col + std::max<std::size_t>(cell.Width, 1);
    if (opts_.Rep && isPlain(cell)) {
      std::size_t end = next;
      while (end < line.size() && line[end] == cell) {
        ++end;
      }
      const int repeats = static_cast<int>(end - next);
      if (repeats > 0 && static_cast<std::size_t>(repeats) * table_.GlyphBytes(cell.Glyph) > 5 &&
          oneCodePoint(cell.Glyph)) {
        AppendCsi(out_, repeats, 'b');  // CSI n b: repeat the last character n times
        next = end;
      }
    }
    pen_.Col = static_cast<int>(next);
    return next;
  }

  void setStyle(std::uint16_t style) {
    if (pen_.Style == style) {
      return;
    }
    const std::string& now = table_.At(pen_.Style);
    const std::string& want = table_.At(style);
    if (style != 0 && want.starts_with(now)) {
      out_.append(want, now.size());
    } else if (style != 0 && !startsFresh(want) && want.starts_with("\x1b[")) {
      out_ += "\x1b[0;";  // SGR 0 and the style's first attributes in one sequence
      out_.append(want, 2);
    } else {
      out_ += ResetStyle;
      out_ += want;
    }
    pen_.Style = style;
  }

 private:
  bool fillGap(int col, const CellLine& line) {
    std::size_t bytes = 0;
    for (int c = pen_.Col; c < col; ++c) {
      const Cell& cell = line[static_cast<std::size_t>(c)];
      if (!isPlain(cell) || cell.Style != pen_.Style) {
        return false;
      }
      bytes += table_.GlyphBytes(cell.Glyph);
    }
    if (bytes > GapBytes) {
      return false;
    }
    for (int c = pen_.Col; c < col; ++c) {
      table_.AppendGlyph(line[static_cast<std::size_t>(c)].Glyph, out_);
    }
    pen_.Col = col;
    return true;
  }

  const CellTable& table_;
  const RendererOptions& opts_;
  Pen& pen_;
  std::string& out_;
};

}  // namespace

std::uint16_t CellTable::Intern(std::string_view style) {
  for (std::size_t i = styles_.size(); i-- > 0;) {
    if (styles_[i] == style) {
      return static_cast<std::uint16_t>(i);
    }
  }
  if (styles_.size() > 0xFFFF) {
    return 0;
  }
  styles_.emplace_back(style);
  return static_cast<std::uint16_t>(styles_.size() - 1);
}

std::uint32_t CellTable::GlyphOf(std::string_view cluster) {
  // A stray 0xFF byte (text that is not UTF-8) would read as LongGlyph: such
  // a cluster is kept in the table like a long one.
  if (cluster.size() <= 4 && !cluster.starts_with('\xff')) {
    std::uint32_t glyph = 0;
    for (std::size_t i = cluster.size(); i-- > 0;) {
      glyph = glyph << 8 | static_cast<unsigned char>(cluster[i]);
    }
    return glyph;
  }
  // Beyond 2^24 distinct long clusters a replacement mark is drawn instead.
  constexpr std::size_t most = std::size_t{1} << 24;
  const auto [at, added] =
      clusterIds_.try_emplace(std::string(cluster), static_cast<std::uint32_t>(clusters_.size()));
  if (added) {
    if (clusters_.size() >= most) {
      clusterIds_.erase(at);
      return '?';
    }
    clusters_.push_back(&at->first);
  }
  return LongGlyph | at->second << 8;
}

void CellTable::AppendGlyph(std::uint32_t glyph, std::string& out) const {
  if ((glyph & 0xFF) == LongGlyph) {
    out += *clusters_[glyph >> 8];
    return;
  }
  for (; glyph != 0; glyph >>= 8) {
    out.push_back(static_cast<char>(glyph & 0xFF));
  }
}

std::size_t CellTable::GlyphBytes(std::uint32_t glyph) const {
  if ((glyph & 0xFF) == LongGlyph) {
    return clusters_[glyph >> 8]->size();
  }
  std::size_t n = 0;
  for (; glyph != 0; glyph >>= 8) {
    ++n;
  }
  return n;
}

CellLine SplitCells(std::string_view line, int cells, CellTable& table) {
  CellLine out;
  out.reserve(cells > 0 ? static_cast<std::size_t>(cells) : line.size());
  std::string style;
  std::uint16_t styleId = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    // Most of a frame is printable ASCII that nothing after it joins: a cell
    // of its own, without the cluster walk.
    if (text::LoneAscii(line.substr(i))) {
      if (cells > 0 && static_cast<int>(out.size()) + 1 > cells) {
        break;
      }
      out.push_back(Cell{static_cast<unsigned char>(line[i]), styleId, 1, false});
      ++i;
      continue;
    }
    // Next come Latin letters and the frame's own characters: one code point
    // each, never disputed, known without the cluster walk.
    int width = 0;
    std::size_t len = 0;
    bool mayDispute = false;
    if (static_cast<unsigned char>(line[i]) >= 0x80) {
      len = text::LoneTableFree(line.substr(i), &width);
      mayDispute = len == 0;
    }
    if (len == 0) {
      len = text::NextCluster(line.substr(i), &width);
    }
    const std::string_view piece = line.substr(i, len);
    i += len;
    if (piece[0] == '\x1b') {
      if (piece == ResetStyle || piece == "\x1b[m") {
        style.clear();
        styleId = 0;
        continue;
      }
      if (startsFresh(piece)) {
        style.assign(piece);
      } else {
        style.append(piece);
      }
      styleId = table.Intern(style);
      continue;
    }
    if (width == 0) {
      continue;  // a control character or a stray mark: nothing to draw
    }
    if (cells > 0 && static_cast<int>(out.size()) + width > cells) {
      break;
    }
    const bool disputed = mayDispute && text::DisputedWidth(piece);
    const auto cellWidth = static_cast<std::uint8_t>(std::min(width, 255));
    out.push_back(Cell{table.GlyphOf(piece), styleId, cellWidth, disputed});
    for (int k = 1; k < cellWidth; ++k) {
      out.push_back(Cell{0, styleId, 0, false});
    }
  }
  while (!out.empty() && isBlank(out.back())) {
    out.pop_back();
  }
  return out;
}

void DiffLine(const CellLine& before, const CellLine& after, EraseTail tail, const CellTable& table,
              const RendererOptions& opts, Pen& pen, std::string& out) {
  LineWriter writer(table, opts, pen, out);
  const std::vector<char> changed = changedColumns(before, after, tail == EraseTail::IfShorter);
  std::size_t c = 0;
  while (c < after.size()) {
    if (changed[c] == 0 || after[c].Width == 0) {
      ++c;
      continue;
    }
    writer.moveTo(static_cast<int>(c), after);
    c = writer.write(after, c);
  }
  if (tail == EraseTail::IfShorter && before.size() <= after.size()) {
    return;
  }
  writer.moveTo(static_cast<int>(after.size()), after);
  ResetPen(pen, out);
  out += tail == EraseTail::Below ? EraseBelow : EraseRest;
}

void ResetPen(Pen& pen, std::string& out) {
  if (pen.Style != 0) {
    out += ResetStyle;
    pen.Style = 0;
  }
}

void AppendCsi(std::string& out, int n, char final) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  out += "\x1b[";
  out.append(digits, end);
  out += final;
}

}  // namespace dravont::term
