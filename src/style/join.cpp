/*
 * Lays text blocks side by side: each is measured once into its lines and display widths, the
 * tallest block sets the row count, and every row joins each block's line filled to that block's
 * widest width, or blanks of that width where the block has no line.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "style/lines.h"
#include "style/style.h"
#include "text/width.h"

namespace dravont::style {

namespace {

struct Block {
  std::vector<std::string_view> Lines;
  std::vector<int> Widths;
  int Width = 0;
};

Block measure(std::string_view text) {
  Block block;
  block.Lines = splitLines(text);
  for (const std::string_view line : block.Lines) {
    block.Widths.push_back(text::StringWidth(line));
    block.Width = std::max(block.Width, block.Widths.back());
  }
  return block;
}

}  // namespace

std::string JoinHorizontalCenter(const std::vector<std::string>& blocks) {
  std::vector<Block> measured;
  measured.reserve(blocks.size());
  std::size_t height = 0;
  for (const std::string& text : blocks) {
    measured.push_back(measure(text));
    height = std::max(height, measured.back().Lines.size());
  }

  std::string out;
  for (std::size_t row = 0; row < height; ++row) {
    if (row > 0) {
      out += '\n';
    }
    for (const Block& block : measured) {
      // Centred: the spare line of an odd difference goes below.
      const std::size_t top = (height - block.Lines.size()) / 2;
      if (row < top || row >= top + block.Lines.size()) {
        out.append(static_cast<std::size_t>(block.Width), ' ');
        continue;
      }
      const std::size_t idx = row - top;
      out += block.Lines[idx];
      out.append(static_cast<std::size_t>(block.Width - block.Widths[idx]), ' ');
    }
  }
  return out;
}

}  // namespace dravont::style
