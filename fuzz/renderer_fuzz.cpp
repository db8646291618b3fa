// Draws a sequence of random frames (printable text with whole SGR sequences)
// at random sizes. The frame writer moves the cursor within a line and across
// lines, so its output is followed as a terminal would: every character must
// land inside the width, and no escape sequence of the frame may be cut where
// a line is truncated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "escape_check.h"
#include "key_script.h"
#include "term/renderer.h"
#include "text/utf8.h"
#include "text/width.h"

using dravont::fuzz::Check;

namespace {

// A frame: printable text from the input with SGR sequences spliced in.
std::string randomFrame(dravont::fuzz::KeyScript& in) {
  std::string raw;
  const std::size_t len = in.Byte();
  for (std::size_t i = 0; i < len && !in.Done(); ++i) {
    raw.push_back(static_cast<char>(in.Byte()));
  }
  // Frames are made of styled blocks, which hold spaces where a tab was.
  std::string text = dravont::text::Printable(raw, true);
  std::replace(text.begin(), text.end(), '\t', ' ');
  std::string frame;
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.push_back(text[i]);
    // Only after a whole code point, never inside one.
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xc0) != 0x80 && text[i] % 7 == 0) {
      frame += "\x1b[1;38;5;" + std::to_string(static_cast<unsigned char>(text[i])) +
               "m";  // bold, colour
    }
  }
  return frame + "\x1b[0m";  // reset
}

// The number a CSI sequence carries (its first parameter), 1 when it has none.
int csiCount(std::string_view seq) {
  int n = 0;
  std::size_t i = 2;
  for (; i < seq.size() && seq[i] >= '0' && seq[i] <= '9'; ++i) {
    n = std::min(n * 10 + (seq[i] - '0'), 1 << 20);
  }
  return i == 2 ? 1 : n;
}

// Follows the cursor's column through `out` on a terminal `width` cells wide;
// false when a character would be drawn past the last column, the cursor
// is sent past it, or a sequence is cut or unknown to a plain terminal.
bool staysInside(std::string_view out, int width) {
  int col = 0;
  int lastCells = 0;  // the cells of the last character drawn, for CSI n b
  while (!out.empty()) {
    const char c = out[0];
    if (c == '\x1b') {
      const std::size_t n = dravont::fuzz::wholeCsiLength(out);
      if (n == 0) {
        return false;
      }
      const std::string_view seq = out.substr(0, n);
      const int count = csiCount(seq);
      switch (seq.back()) {
        case 'C':  // cursor forward
          col += count;
          break;
        case 'D':  // cursor back
          col = std::max(0, col - count);
          break;
        case 'G':  // cursor to a column
          col = count - 1;
          break;
        case 'b':  // repeat the last character
          col += count * lastCells;
          break;
        default:  // SGR, erasing, row moves and shifts, modes: the column stays
          break;
      }
      if (col > width) {
        return false;
      }
      out.remove_prefix(n);
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r') {
        col = 0;  // raw mode: a line feed keeps the column
      }
      out.remove_prefix(1);
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      return false;
    }
    int cells = 0;
    const std::size_t len = dravont::text::NextCluster(out, &cells);
    if (col + cells > width) {
      return false;
    }
    col += cells;
    lastCells = cells;
    out.remove_prefix(len);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dravont::fuzz::KeyScript in(data, size);
  dravont::term::Renderer renderer;
  while (!in.Done()) {
    const std::uint8_t op = in.Byte();
    const int width = 1 + in.Byte() % 100;
    const int height = 1 + in.Byte() % 40;
    if (op % 8 == 0) {
      renderer.Repaint();
    } else if (op % 8 == 1) {
      renderer.Reset();
    }
    Check(staysInside(renderer.Render(randomFrame(in), width, height), width));
  }
  (void)renderer.Release();
  return 0;
}
