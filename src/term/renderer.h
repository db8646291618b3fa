// The frame writer draws the model's screen inline, in the terminal's normal
// screen, in place of the previous frame. It is pure: it keeps the last frame
// and answers each new one with the bytes that turn the old into the new,
// writing only the cells that changed and shifting rows when a block of lines
// moved. The cursor is moved only relative to the frame's first line (the
// frame starts at the start of the cursor's line, or of the next one when the
// shell left text there), and between frames it rests at the start of that
// first line: a terminal that re-wraps its lines on a resize keeps the cursor
// on the cell it was on, so the frame can always be found again from there.
// Lines are cut one cell short of the terminal's width, since a line as wide
// as the terminal is joined with the next one when the terminal re-wraps; a
// frame taller than the terminal shows its last lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "term/cells.h"

namespace dravont::term {

class Renderer {
 public:
  explicit Renderer(RendererOptions opts = {}) : opts_(opts) {}

  // The bytes that draw `view` (lines separated by "\n"; one final "\n" ends
  // the last line) on a terminal of `width` x `height` cells (0 or less: not
  // known, nothing is cut). Empty when nothing changed.
  std::string Render(std::string_view view, int width, int height);

  // Forgets what is on screen, so the next Render rewrites every line in place
  // (after an external program or a stop drew over the frame).
  void Repaint();

  // The bytes that leave the cursor at the start of the line below the frame,
  // where the shell or an external program can go on writing.
  std::string Release();

  // Forgets the frame altogether: the next Render starts a new one at the cursor.
  void Reset();

 private:
  struct Line {
    std::string Raw;                        // as the view gave it
    std::shared_ptr<const CellLine> Cells;  // as drawn; shared between frames while unchanged
  };

  std::vector<Line> split(std::string_view view, int width, int height);
  void moveTo(int row, std::string& out);
  bool shiftRows(const std::vector<Line>& next, std::string& out);
  std::string finish(std::vector<Line> next, std::string out, bool all, int width, int height);
  void drawRows(std::vector<Line>& next, bool all, std::string& out);

  RendererOptions opts_;
  CellTable cells_;
  std::vector<Line> lines_;  // the frame as drawn
  int width_ = 0;
  int height_ = 0;
  int cursorRow_ = 0;  // the cursor's line, counted from the frame's first line
  int rowsMade_ = 0;   // lines below the frame's first that exist on screen, plus one
  Pen pen_;
  int rowsTouched_ = 0;
  bool drawn_ = false;
  bool repaint_ = false;
};

}  // namespace dravont::term
