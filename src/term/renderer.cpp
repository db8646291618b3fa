#include "term/renderer.h"

#include <algorithm>

namespace dravont::term {

namespace {

// CSI ? 2026 h / l: synchronized output, so the terminal shows the frame
// whole instead of half-redrawn.
constexpr std::string_view BeginSync = "\x1b[?2026h";
constexpr std::string_view EndSync = "\x1b[?2026l";
// CSI J: erase from the cursor to the end of the screen.
constexpr std::string_view EraseBelow = "\x1b[J";
// CSI 2 K: erase the whole row the cursor is on.
constexpr std::string_view EraseRow = "\x1b[2K";
// A row shift pays for itself once it saves this many bytes of lines.
constexpr std::size_t ShiftWorth = 48;

// A block of lines that moved: the `Len` new lines from `At` were the old
// lines `By` rows further down (By > 0) or -By rows further up (By < 0).
struct Shift {
  int At = 0;
  int Len = 0;
  int By = 0;  // positive: the block moved up; negative: down
  std::size_t Saved = 0;
};

}  // namespace

std::vector<Renderer::Line> Renderer::split(std::string_view view, int width, int height) {
  if (!view.empty() && view.back() == '\n') {
    view.remove_suffix(1);
  }
  std::vector<std::string_view> all;
  for (std::size_t start = 0;;) {
    const std::size_t end = view.find('\n', start);
    all.push_back(view.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  std::size_t first = 0;
  if (height > 0 && all.size() > static_cast<std::size_t>(height)) {
    first = all.size() - static_cast<std::size_t>(height);
  }
  // One cell short of the width: a full line would wrap into the next when
  // the terminal re-wraps, and would leave the cursor past the edge.
  const int cut = width > 1 ? width - 1 : width;
  const bool sameCut = drawn_ && width == width_;
  std::vector<Line> lines;
  lines.reserve(all.size() - first);
  for (std::size_t i = first; i < all.size(); ++i) {
    const std::size_t row = i - first;
    if (sameCut && row < lines_.size() && lines_[row].Raw == all[i]) {
      lines.push_back(lines_[row]);
    } else {
      lines.push_back(Line{std::string(all[i]),
                           std::make_shared<const CellLine>(SplitCells(all[i], cut, cells_))});
    }
  }
  return lines;
}

// Moves to frame line `row`, keeping the column. Lines the frame never
// reached are made with line feeds, which scroll the screen when needed;
// cursor-down would stop at the bottom edge.
void Renderer::moveTo(int row, std::string& out) {
  if (row < cursorRow_) {
    AppendCsi(out, cursorRow_ - row, 'A');  // CSI n A: cursor up
  } else if (row > cursorRow_) {
    const int within = std::min(row, rowsMade_ - 1) - cursorRow_;
    if (within > 3) {
      AppendCsi(out, within, 'B');  // CSI n B: cursor down
    } else if (within > 0) {
      out.append(static_cast<std::size_t>(within), '\n');
    }
    out.append(static_cast<std::size_t>(row - cursorRow_ - std::max(within, 0)), '\n');
    rowsMade_ = std::max(rowsMade_, row + 1);
  }
  cursorRow_ = row;
}

std::string Renderer::Render(std::string_view view, int width, int height) {
  const bool resized = drawn_ && (width != width_ || height != height_);
  std::vector<Line> next = split(view, width, height);
  std::string out;
  rowsTouched_ = 0;
  if (!drawn_) {
    // As many spaces as the terminal is wide wrap onto a fresh line only when
    // the shell left text on the cursor's line; CR then goes to the start of
    // whichever line the frame begins on.
    out.append(static_cast<std::size_t>(std::max(width, 0)), ' ');
    out += '\r';
    cursorRow_ = 0;
    rowsMade_ = 1;
    pen_ = Pen{};
  } else if (resized) {
    // The terminal kept the cursor on the frame's first line; what it did
    // with the rows below (re-wrapped, cut, pushed up) is not known.
    moveTo(0, out);
    out += '\r';
    pen_.Col = 0;
    rowsMade_ = 1;
  }
  const bool all = !drawn_ || repaint_ || resized;
  if (!all && opts_.InsertDeleteLine) {
    // Shifting rows is worth it only when it writes less than redrawing the
    // changed cells in place: try both, keep the shorter.
    const std::vector<Line> before = lines_;
    const int row = cursorRow_;
    const int made = rowsMade_;
    const Pen pen = pen_;
    std::string shifted = out;
    if (shiftRows(next, shifted)) {
      drawRows(next, false, shifted);
      const int touched = rowsTouched_;
      const int rowAfter = cursorRow_;
      const int madeAfter = rowsMade_;
      const Pen penAfter = pen_;
      lines_ = before;
      cursorRow_ = row;
      rowsMade_ = made;
      pen_ = pen;
      rowsTouched_ = 0;
      drawRows(next, false, out);
      if (shifted.size() < out.size()) {
        out = std::move(shifted);
        rowsTouched_ = touched;
        cursorRow_ = rowAfter;
        rowsMade_ = madeAfter;
        pen_ = penAfter;
      }
      return finish(std::move(next), std::move(out), false, width, height);
    }
  }
  drawRows(next, all, out);
  return finish(std::move(next), std::move(out), all, width, height);
}

// Brings the cursor back to the start of the frame's first line and keeps
// `next` as the frame on screen.
std::string Renderer::finish(std::vector<Line> next, std::string out, bool all, int width,
                             int height) {
  if (out.empty()) {
    return out;
  }
  ResetPen(pen_, out);
  moveTo(0, out);
  if (pen_.Col != 0) {
    out += '\r';
    pen_.Col = 0;
  }
  lines_ = std::move(next);
  width_ = width;
  height_ = height;
  drawn_ = true;
  repaint_ = false;
  if (!all && rowsTouched_ < 2) {
    return out;  // one line: nothing half-drawn to hide
  }
  return std::string(BeginSync) + out + std::string(EndSync);
}

// Writes the lines that differ from what is on screen; `all` rewrites every
// line and erases whatever is below the frame.
void Renderer::drawRows(std::vector<Line>& next, bool all, std::string& out) {
  static const CellLine blank;
  const int count = static_cast<int>(next.size());
  for (int i = 0; i < count; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    const bool known = !all && idx < lines_.size();
    if (known && lines_[idx].Raw == next[idx].Raw) {
      continue;
    }
    moveTo(i, out);
    EraseTail tail = EraseTail::IfShorter;
    if (all) {
      // Erasing the whole row also tells a re-wrapping terminal that it does
      // not continue the row above, so a later resize keeps them apart: the
      // shell's text before the form, and rows of a frame re-wrapped earlier.
      if (pen_.Col != 0) {
        out += '\r';
        pen_.Col = 0;
      }
      ResetPen(pen_, out);
      out += EraseRow;
      tail = i == count - 1 ? EraseTail::Below : EraseTail::IfShorter;
    }
    const CellLine& before = known && lines_[idx].Cells ? *lines_[idx].Cells : blank;
    DiffLine(before, *next[idx].Cells, tail, cells_, opts_, pen_, out);
    ++rowsTouched_;
  }
  if ((!all && lines_.size() > next.size()) || (all && count == 0)) {
    moveTo(count, out);  // lines left over from a taller frame
    if (pen_.Col != 0) {
      out += '\r';
      pen_.Col = 0;
    }
    ResetPen(pen_, out);
    out += EraseBelow;
    rowsTouched_ += 2;
  }
}

// When a block of lines moved up or down (the field window scrolled), moves
// it on screen with delete-line and insert-line instead of redrawing it.
// Deleting comes first, so the rows an insert pushes off the bottom of the
// screen are always the blank ones the delete brought in.
bool Renderer::shiftRows(const std::vector<Line>& next, std::string& out) {
  const int m = static_cast<int>(lines_.size());
  const int n = static_cast<int>(next.size());
  auto moved = [&](int i) {
    return i >= m
               ? next[static_cast<std::size_t>(i)].Raw.size()
               : (lines_[static_cast<std::size_t>(i)].Raw == next[static_cast<std::size_t>(i)].Raw
                      ? 0
                      : next[static_cast<std::size_t>(i)].Raw.size());
  };
  Shift best;
  for (int k = 1; k < std::min(m, n); ++k) {
    for (const int by : {k, -k}) {
      // Up: new line i is old line i + k. Down: new line i + k is old line i.
      // The block runs from the first line that matches to the last; lines
      // between that do not match are drawn over once it has moved.
      int first = -1;
      int last = -1;
      std::size_t saved = 0;
      for (int i = by > 0 ? 0 : k; i < n; ++i) {
        const int old = i - (by > 0 ? -k : k);
        // A block that moves down must leave whole old rows below it to delete.
        if (old >= m || (by < 0 && i >= m) ||
            next[static_cast<std::size_t>(i)].Raw != lines_[static_cast<std::size_t>(old)].Raw) {
          continue;
        }
        first = first < 0 ? i : first;
        last = i;
        saved += moved(i);
      }
      if (saved > best.Saved) {
        best = Shift{first, last - first + 1, by, saved};
      }
    }
  }
  if (best.Saved < ShiftWorth) {
    return false;
  }
  // Stretch the block over the changed lines on its open side, up to the
  // lines that stay where they are (the footer below a scrolled window, the
  // header above it): the rows it opens are then where new lines appear.
  auto stays = [&](int i) {
    return i < m &&
           lines_[static_cast<std::size_t>(i)].Raw == next[static_cast<std::size_t>(i)].Raw;
  };
  if (best.By > 0) {
    while (best.At + best.Len < n && best.At + best.Len + best.By < m &&
           !stays(best.At + best.Len)) {
      ++best.Len;
    }
  } else {
    while (best.At + best.By > 0 && !stays(best.At - 1)) {
      --best.At;
      ++best.Len;
    }
  }
  const int k = std::abs(best.By);
  // Rows removed, then rows opened, in new-frame line numbers.
  const int removeAt = best.By > 0 ? best.At : best.At + best.Len - k;
  const int insertAt = best.By > 0 ? best.At + best.Len : best.At - k;
  if (best.By < 0 && removeAt + k > m) {
    return false;
  }
  ResetPen(pen_, out);
  for (const auto& [row, final] : {std::pair{removeAt, 'M'}, std::pair{insertAt, 'L'}}) {
    moveTo(row, out);
    if (pen_.Col != 0) {
      out += '\r';
      pen_.Col = 0;
    }
    AppendCsi(out, k, final);  // CSI n M: delete n rows; CSI n L: insert n blank rows
    const auto at = lines_.begin() + row;
    if (final == 'M') {
      lines_.erase(at, at + k);
    } else {
      lines_.insert(at, static_cast<std::size_t>(k), Line{});
    }
  }
  rowsTouched_ += 2;
  return true;
}

void Renderer::Repaint() {
  repaint_ = true;
}

std::string Renderer::Release() {
  if (!drawn_) {
    return "";
  }
  std::string out;
  moveTo(static_cast<int>(lines_.size()), out);
  repaint_ = true;
  return out;
}

void Renderer::Reset() {
  lines_.clear();
  cursorRow_ = 0;
  rowsMade_ = 0;
  pen_ = Pen{};
  drawn_ = false;
  repaint_ = false;
}

}  // namespace dravont::term
