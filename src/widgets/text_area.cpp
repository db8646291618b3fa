/*
 * Implements TextArea over a State that is created only on the first write, so readers treat a
 * null state as one empty line. Lines are stored as UTF-8, with the cursor's Row and Col in
 * characters, and Chars is kept in step by every edit. Update sends a paste or typed text to
 * insertAreaLines and a named key to applyAreaKey. It then rejoins carried bytes on the lines
 * touched and calls fixAreaScroll. View gives renderArea the state, or a shared default one.
 */
#include "widgets/text_area.h"

#include <algorithm>

#include "text/utf8.h"
#include "widgets/runes.h"
#include "widgets/text_area_state.h"

namespace dravont::widgets {

struct TextArea::State : AreaState {};

namespace {

// A shared default state lets View draw a never-written widget without allocating one.
const AreaState& defaults() {
  static const AreaState state;
  return state;
}

// Typed characters: control characters are dropped, so a typed key never
// makes a line break or reaches the terminal raw.
std::u32string typedRunes(std::string_view typed) {
  std::u32string runes = decodeRunes(typed);
  std::erase_if(runes, [](char32_t r) { return text::IsControl(r); });
  return runes;
}

}  // namespace

TextArea::TextArea() = default;
TextArea::~TextArea() = default;
TextArea::TextArea(TextArea&&) noexcept = default;
TextArea& TextArea::operator=(TextArea&&) noexcept = default;

// The copy is deep, and a null state stays null.
TextArea::TextArea(const TextArea& other)
    : state_(other.state_ ? std::make_unique<State>(*other.state_) : nullptr) {}

TextArea& TextArea::operator=(const TextArea& other) {
  if (this != &other) {
    state_ = other.state_ ? std::make_unique<State>(*other.state_) : nullptr;
  }
  return *this;
}

// Every setter and editing path goes through here, so allocation happens on the first write.
TextArea::State& TextArea::state() {
  if (!state_) {
    state_ = std::make_unique<State>();
  }
  return *state_;
}

void TextArea::SetValue(std::string_view value) {
  State& s = state();
  // splitAreaText always returns at least one line, so lines.size() - 1 counts the line breaks.
  // For "ab\ncd", Chars is 1 + 2 + 2 = 5 and the cursor ends at Row 1, Col 2.
  const std::vector<std::u32string> lines = splitAreaText(value, MaxLines);
  s.Lines.clear();
  s.Lines.reserve(lines.size());
  s.Chars = lines.size() - 1;
  for (const std::u32string& line : lines) {
    s.Lines.push_back(encodeRunes(line));
    s.Chars += line.size();
  }
  s.Row = s.Lines.size() - 1;
  s.Col = lines.back().size();
  s.GoalX = -1;
  fixAreaScroll(s);
}

std::string TextArea::Value() const {
  std::string out;
  CopyValueTo(out);
  return out;
}

// The size is computed first as breaks plus bytes ("ab","c" gives 1+2+1 = 4), then the lines are
// copied into place. A null state leaves `out` empty.
void TextArea::CopyValueTo(std::string& out) const {
  out.clear();
  if (!state_) {
    return;
  }
  const std::vector<std::string>& lines = state_->Lines;
  std::size_t size = lines.size() - 1;
  for (const std::string& line : lines) {
    size += line.size();
  }
  out.resize(size);
  char* at = out.data();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      *at++ = '\n';
    }
    at = std::copy(lines[i].begin(), lines[i].end(), at);
  }
}

std::size_t TextArea::CharCount() const {
  return state_ ? state_->Chars : 0;
}

void TextArea::SetWidth(int cells) {
  State& s = state();
  s.Width = cells;
  fixAreaScroll(s);
}

void TextArea::SetHeight(int lines) {
  State& s = state();
  // The height is clamped to at least 1.
  s.Height = std::max(lines, 1);
  fixAreaScroll(s);
}

void TextArea::SetShowLineNumbers(bool show) {
  State& s = state();
  s.LineNumbers = show;
  fixAreaScroll(s);
}

void TextArea::Focus() {
  state().Focused = true;
}

// Blur never allocates, so it costs nothing on an untouched widget.
void TextArea::Blur() {
  if (state_) {
    state_->Focused = false;
  }
}

bool TextArea::Focused() const {
  return state_ && state_->Focused;
}

std::size_t TextArea::Line() const {
  return state_ ? state_->Row : 0;
}

std::size_t TextArea::Column() const {
  return state_ ? state_->Col : 0;
}

std::size_t TextArea::LineCount() const {
  // With no state the text is one empty line.
  return state_ ? state_->Lines.size() : 1;
}

namespace {

// Lines are kept as bytes: undecodable bytes that an edit put side by side may
// now read as one character (a control one, even, which is dropped and may
// join more), leaving the column past the line's end.
void rejoinAreaLine(AreaState& s, std::size_t row) {
  if (row >= s.Lines.size()) {
    return;
  }
  std::size_t noCursor = 0;
  // Only the cursor's row moves the cursor's column; other rows clamp a throwaway.
  std::size_t& col = row == s.Row ? s.Col : noCursor;
  std::u32string cur = decodeRunes(s.Lines[row]);
  col = std::min(col, cur.size());
  // Re-encoding after a drop can join bytes again, so the loop runs until no control character
  // remains, clamping the column after each pass.
  while (dropControls(cur, col)) {
    s.Lines[row] = encodeRunes(cur);
    cur = decodeRunes(s.Lines[row]);
    col = std::min(col, cur.size());
  }
}

}  // namespace

void TextArea::Update(const term::KeyMsg& key) {
  if (!Focused()) {
    return;
  }
  State& s = *state_;
  // Pastes, Enter and joins can move the cursor to another row, so both the starting row and the
  // final row are rejoined.
  const std::size_t startRow = s.Row;
  if (key.Paste) {
    s.GoalX = -1;
    insertAreaLines(s, splitAreaText(key.Text, MaxLines));
  } else if (!applyAreaKey(s, key.Name) && key.Kind == term::KeyKind::Runes && !key.Alt) {
    s.GoalX = -1;
    insertAreaLines(s, {typedRunes(key.Text)});
  }
  rejoinAreaLine(s, startRow);
  rejoinAreaLine(s, s.Row);
  fixAreaScroll(s);
}

std::string TextArea::View() const {
  return renderArea(state_ ? static_cast<const AreaState&>(*state_) : defaults());
}

}  // namespace dravont::widgets
