#include "term/renderer.h"

#include <algorithm>
#include <charconv>

#include "text/width.h"

namespace dravont::term {

namespace {

// CSI ? 2026 h / l: synchronized output, so the terminal shows the frame
// whole instead of half-redrawn.
constexpr std::string_view BeginSync = "\x1b[?2026h";
constexpr std::string_view EndSync = "\x1b[?2026l";
// CSI 2 K: erase the whole line the cursor is on.
constexpr std::string_view EraseLine = "\x1b[2K";
// CSI J: erase from the cursor to the end of the screen.
constexpr std::string_view EraseBelow = "\x1b[J";
// SGR 0: back to the default colours and attributes.
constexpr std::string_view ResetStyle = "\x1b[0m";

// The lines of `view` as they will be drawn: the last `height` of them, each
// cut at `width` cells.
std::vector<std::string> frameLines(std::string_view view, int width, int height) {
  if (!view.empty() && view.back() == '\n') {
    view.remove_suffix(1);
  }
  std::vector<std::string_view> all;
  std::size_t start = 0;
  while (true) {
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
  std::vector<std::string> lines;
  lines.reserve(all.size() - first);
  for (std::size_t i = first; i < all.size(); ++i) {
    lines.push_back(width > 0 ? text::TruncateToWidth(all[i], width) : std::string(all[i]));
  }
  return lines;
}

// CSI n A (up) or CSI n B (down): moves the cursor within the screen.
void appendMove(std::string& out, int count, char final) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, count);
  out += "\x1b[";
  out.append(digits, end);
  out += final;
}

}  // namespace

// Moves to the start of frame line `row`. Lines the frame never reached are
// made with line feeds, which scroll the screen when needed; cursor-down
// would stop at the bottom edge.
void Renderer::moveTo(int row, std::string& out) {
  out += '\r';
  if (row < cursorRow_) {
    appendMove(out, cursorRow_ - row, 'A');
  }
  const int existing = std::max(static_cast<int>(lines_.size()), cursorRow_ + 1);
  const int within = std::min(row, existing - 1);
  if (within > cursorRow_) {
    appendMove(out, within - cursorRow_, 'B');
  }
  for (int r = std::max(within, cursorRow_); r < row; ++r) {
    out += '\n';
  }
  cursorRow_ = row;
}

std::string Renderer::Render(std::string_view view, int width, int height) {
  std::vector<std::string> lines = frameLines(view, width, height);
  std::string out;
  if (drawn_ && (width != width_ || height != height_)) {
    // The terminal may have moved or rewrapped the old frame: clear it all
    // from its first line down and draw afresh.
    moveTo(0, out);
    out += EraseBelow;
    lines_.clear();
    repaint_ = true;
  }
  const bool all = repaint_ || !drawn_;
  const int rowsBefore = drawn_ ? std::max(static_cast<int>(lines_.size()), cursorRow_ + 1) : 0;
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    if (!all && idx < lines_.size() && lines_[idx] == lines[idx]) {
      continue;
    }
    moveTo(i, out);
    out += EraseLine;
    out += lines[idx];
    out += ResetStyle;
  }
  if (rowsBefore > count) {
    moveTo(count, out);
    out += EraseBelow;  // lines left over from a taller frame, or below a released one
  }
  if (out.empty()) {
    return out;
  }
  moveTo(count - 1, out);
  lines_ = std::move(lines);
  width_ = width;
  height_ = height;
  drawn_ = true;
  repaint_ = false;
  return std::string(BeginSync) + out + std::string(ResetStyle) + std::string(EndSync);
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
  drawn_ = false;
  repaint_ = false;
}

}  // namespace dravont::term
