// A frame line as the terminal holds it: one cell per column, each with the
// grapheme cluster drawn there and the style it is drawn in, so that a new
// frame can be written as the few cells that differ from the old one. A
// style is the run of escape sequences in force since the last reset, kept
// once in a table and named by its index; a cell holds its cluster's bytes
// itself when they are at most four (any single code point), and names a
// longer cluster by its index in the same table. Eight bytes a cell keep a
// whole screen within a few pages, which a program's first frame touches
// fresh.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dravont::term {

// What the terminal can do beyond moving the cursor and erasing; the defaults
// are what xterm-compatible terminals have.
struct RendererOptions {
  bool Rep = true;               // CSI n b repeats the last character drawn, whatever it is
  bool InsertDeleteLine = true;  // CSI n L / CSI n M shift the rows below the cursor
  bool ColumnAddress = true;     // CSI n G moves to a column of the cursor's line
  bool EraseChars = true;        // CSI n X blanks cells without moving the cursor
};

// One column of a line.
struct Cell {
  // The cluster's bytes, the first in the lowest byte, when it has at most
  // four (no cluster holds a NUL); LongGlyph and an index in the CellTable
  // above them otherwise; 0 in a column covered by the cell before.
  std::uint32_t Glyph = 0;
  std::uint16_t Style = 0;  // index in the CellTable; 0 is the terminal's default
  std::uint8_t Width = 1;   // columns the frame gives the cluster; 0 for a covered column
  bool Disputed = false;    // terminals disagree on the cluster's width

  bool operator==(const Cell&) const = default;
};

// The lowest byte of a Glyph that names a long cluster: never a byte of UTF-8.
inline constexpr std::uint32_t LongGlyph = 0xFF;

using CellLine = std::vector<Cell>;

// Styles by index, index 0 being the empty style, and clusters of more than
// four bytes by index.
class CellTable {
 public:
  // The index of `style`, added when new.
  std::uint16_t Intern(std::string_view style);

  // The escape sequences of style `id`, which must come from Intern.
  const std::string& At(std::uint16_t id) const { return styles_[id]; }

  // The Glyph of a cell drawing `cluster`.
  std::uint32_t GlyphOf(std::string_view cluster);

  // Appends the bytes of `glyph`, which must come from GlyphOf.
  void AppendGlyph(std::uint32_t glyph, std::string& out) const;

  // The number of bytes of `glyph`.
  std::size_t GlyphBytes(std::uint32_t glyph) const;

 private:
  std::vector<std::string> styles_{std::string()};
  std::unordered_map<std::string, std::uint32_t> clusterIds_;
  std::vector<const std::string*> clusters_;  // the keys of clusterIds_, by index
};

// Splits a styled line into cells, cut at `cells` columns (0 or less: not
// cut). Trailing unstyled blanks are left out: an erased cell shows the same.
CellLine SplitCells(std::string_view line, int cells, CellTable& table);

// Where the cursor is on its line and which style the terminal has in force.
struct Pen {
  int Col = 0;
  std::uint16_t Style = 0;
};

// How the rest of a line is erased after its cells are written.
enum class EraseTail {
  IfShorter,  // only when the old line was longer
  Line,       // always: what was there is not known
  Below,      // always, and every row below too
};

// Appends to `out` the bytes that turn `before` into `after` on the cursor's
// line, writing only the cells that differ, and keeps `pen` up to date.
void DiffLine(const CellLine& before, const CellLine& after, EraseTail tail, const CellTable& table,
              const RendererOptions& opts, Pen& pen, std::string& out);

// Appends SGR 0 when a style is in force, so an erase or a row shift
// fills with the default colours.
void ResetPen(Pen& pen, std::string& out);

// Appends CSI n <final>: a cursor move or a row shift with count `n`.
void AppendCsi(std::string& out, int n, char final);

}  // namespace dravont::term
