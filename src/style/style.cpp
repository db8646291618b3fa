#include "style/style.h"

#include <algorithm>
#include <string>
#include <vector>

#include "style/lines.h"
#include "style/sgr.h"
#include "text/width.h"

namespace dravont::style {

namespace {

// Writes text under one opening sequence. The sequence is written lazily, so
// an empty span costs nothing; it is written again after any reset inside the
// text, so the style holds over the whole span; and the span is closed with one
// reset whenever anything (ours or the text's own SGR) is left active.
class Span {
 public:
  Span(std::string& out, std::string_view open) : out_(out), open_(open) {}

  void spaces(int count) {
    if (count <= 0) {
      return;
    }
    ensureOpen();
    out_.append(static_cast<std::size_t>(count), ' ');
  }

  void text(std::string_view s) {
    while (!s.empty()) {
      const std::size_t esc = s.find('\x1b');
      if (esc != 0) {
        const std::string_view chunk = s.substr(0, esc);
        ensureOpen();
        out_ += chunk;
        s.remove_prefix(chunk.size());
        continue;
      }
      const std::string_view escape = s.substr(0, std::max<std::size_t>(1, text::EscapeLength(s)));
      if (isResetSequence(escape)) {
        active_ = false;
        dirty_ = false;
      } else {
        // Ours goes first so the text's own sequences override it.
        ensureOpen();
        dirty_ = dirty_ || isSgrSequence(escape);
      }
      out_ += escape;
      s.remove_prefix(escape.size());
    }
  }

  void close() {
    if (active_ || dirty_) {
      out_ += Reset;
    }
    active_ = false;
    dirty_ = false;
  }

 private:
  void ensureOpen() {
    if (!active_ && !open_.empty()) {
      out_ += open_;
      active_ = true;
    }
  }

  std::string& out_;
  std::string_view open_;
  bool active_ = false;
  bool dirty_ = false;
};

// The sequences and sizes one Render works with, fixed before any line is drawn.
struct Frame {
  std::string Open;        // the whole style, for the text
  std::string PadOpen;     // background only, for padding and fill
  std::string BorderOpen;  // border colour, for the border characters
  bool Merged = false;     // padding and text may share one span
  bool Border = false;
  int PadLeft = 0;
  int PadRight = 0;
  int Width = 0;  // cells of the widest line
};

Frame makeFrame(const Style& style, int width) {
  Frame frame;
  frame.Open = OpenSequence(style);
  const std::string monoBar = monoBarSequence(style);
  frame.PadOpen = monoBar.empty() ? backgroundSequence(style.Background) : monoBar;
  frame.BorderOpen = style.Border ? foregroundSequence(style.BorderColor) : std::string();
  // Spaces look the same under the whole style as under its background alone,
  // unless underline or reverse video would show on them; a bar in reverse
  // video covers its padding as the background would.
  frame.Merged = (style.Background && !style.Underline && !style.Reverse) ||
                 (!monoBar.empty() && !style.Underline);
  frame.Border = style.Border;
  frame.PadLeft = std::max(0, style.PaddingLeft);
  frame.PadRight = std::max(0, style.PaddingRight);
  frame.Width = width;
  return frame;
}

// Tabs become four spaces and CRLF becomes LF; `storage` holds the result when
// the text needs changing, otherwise the text itself is returned.
std::string_view normalize(std::string_view text, std::string& storage) {
  if (text.find_first_of("\t\r") == std::string_view::npos) {
    return text;
  }
  storage.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t') {
      storage.append(4, ' ');
    } else if (c != '\r' || i + 1 == text.size() || text[i + 1] != '\n') {
      storage += c;
    }
  }
  return storage;
}

void appendBorderChar(std::string& out, const Frame& frame, std::string_view glyph) {
  out += frame.BorderOpen;
  out += glyph;
  if (!frame.BorderOpen.empty()) {
    out += Reset;
  }
}

void appendEdge(std::string& out, const Frame& frame, std::string_view left,
                std::string_view right) {
  out += frame.BorderOpen;
  out += left;
  for (int i = 0; i < frame.PadLeft + frame.Width + frame.PadRight; ++i) {
    out += "─";
  }
  out += right;
  if (!frame.BorderOpen.empty()) {
    out += Reset;
  }
  out += '\n';
}

// One line inside the border: padding, text and fill to the widest line.
void appendBodyLine(std::string& out, const Frame& frame, std::string_view line, int lineWidth) {
  if (frame.Border) {
    appendBorderChar(out, frame, "│");
  }
  const int trailing = frame.Width - lineWidth + frame.PadRight;
  if (frame.Merged || line.empty()) {
    Span span(out, frame.Merged ? frame.Open : frame.PadOpen);
    span.spaces(frame.PadLeft);
    span.text(line);
    span.spaces(trailing);
    span.close();
  } else {
    Span left(out, frame.PadOpen);
    left.spaces(frame.PadLeft);
    left.close();
    Span body(out, frame.Open);
    body.text(line);
    body.close();
    Span right(out, frame.PadOpen);
    right.spaces(trailing);
    right.close();
  }
  if (frame.Border) {
    appendBorderChar(out, frame, "│");
  }
  out += '\n';
}

void appendMargin(std::string& out, int lines, int width) {
  for (int i = 0; i < lines; ++i) {
    out.append(static_cast<std::size_t>(width), ' ');
    out += '\n';
  }
}

}  // namespace

std::string Style::Render(std::string_view text) const {
  std::string storage;
  const std::vector<std::string_view> lines = splitLines(normalize(text, storage));
  std::vector<int> widths(lines.size());
  int width = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    widths[i] = text::StringWidth(lines[i]);
    width = std::max(width, widths[i]);
  }
  const Frame frame = makeFrame(*this, width);
  const int outerWidth = frame.PadLeft + width + frame.PadRight + (Border ? 2 : 0);

  std::string out;
  out.reserve(text.size() + lines.size() * static_cast<std::size_t>(outerWidth * 3 + 48));
  appendMargin(out, MarginTop, outerWidth);
  if (Border) {
    appendEdge(out, frame, "╭", "╮");
  }
  for (int i = 0; i < PaddingTop; ++i) {
    appendBodyLine(out, frame, {}, 0);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    appendBodyLine(out, frame, lines[i], widths[i]);
  }
  for (int i = 0; i < PaddingBottom; ++i) {
    appendBodyLine(out, frame, {}, 0);
  }
  if (Border) {
    appendEdge(out, frame, "╰", "╯");
  }
  appendMargin(out, MarginBottom, outerWidth);
  out.pop_back();  // every line above ends with '\n'; the block does not
  return out;
}

}  // namespace dravont::style
