// The frame writer draws the model's screen inline, in the terminal's normal
// screen, in place of the previous frame. It is pure: it keeps the last frame
// and answers each new one with the bytes that turn the old into the new,
// rewriting only the lines that changed. The cursor is moved only relative to
// the frame's first line (the frame starts wherever the shell's cursor was),
// and between frames it rests at the start of the frame's last line. Lines are
// cut at the terminal's width in cells; a frame taller than the terminal shows
// its last lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravont::term {

class Renderer {
 public:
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
  void moveTo(int row, std::string& out);

  std::vector<std::string> lines_;  // the frame as drawn, already cut
  int width_ = 0;
  int height_ = 0;
  int cursorRow_ = 0;  // the cursor's line, counted from the frame's first line
  bool drawn_ = false;
  bool repaint_ = false;
};

}  // namespace dravont::term
