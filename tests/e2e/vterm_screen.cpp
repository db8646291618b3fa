/*
 * Wraps libvterm. The constructor sets up a UTF-8 terminal, collects what it answers through the
 * output callback, follows cursor visibility through a screen callback, and resets the screen.
 * Write feeds bytes and flushes damage so that cells read afterwards are current. Row, Lines and
 * Text are all built from CellAt. TakeReplies hands over the collected answers and clears them.
 */
#include "vterm_screen.h"

#include <vterm.h>

#include "text/utf8.h"

namespace dravont::e2e {

namespace {

// Default colours and direct RGB colours both map to -1, so Fg and Bg only ever hold palette
// indices.
int paletteIndex(const VTermColor& color, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&color) ? color.indexed.idx : -1;
}

// Only cursor visibility is followed. Returning 1 tells libvterm that the property was handled.
int settermprop(VTermProp prop, VTermValue* val, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    *static_cast<bool*>(user) = val->boolean != 0;
  }
  return 1;
}

// Only the termprop callback is set; every other screen event is ignored.
const VTermScreenCallbacks screenCallbacks = {
    nullptr, nullptr, nullptr, settermprop, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

VtermScreen::VtermScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermScreen::onOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &screenCallbacks, &cursorVisible_);
  // A hard reset, so the screen starts blank with default attributes.
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

void VtermScreen::onOutput(const char* bytes, std::size_t len, void* user) {
  static_cast<VtermScreen*>(user)->replies_.append(bytes, len);
}

void VtermScreen::Write(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VtermScreen::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // Changes only the emulator's size; rows_ and cols_ bound what Lines and Row read.
  vterm_set_size(vt_, rows, cols);
}

Cell VtermScreen::CellAt(int row, int col) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw);
  Cell cell;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
    if (raw.chars[i] == static_cast<uint32_t>(-1)) {
      break;  // the right half of a wide character
    }
    text::AppendRune(cell.Chars, raw.chars[i]);
  }
  cell.Width = raw.width;
  cell.Bold = raw.attrs.bold != 0;
  cell.Italic = raw.attrs.italic != 0;
  cell.Underline = raw.attrs.underline != 0;
  cell.Reverse = raw.attrs.reverse != 0;
  cell.Fg = paletteIndex(raw.fg, true);
  cell.Bg = paletteIndex(raw.bg, false);
  return cell;
}

std::string VtermScreen::Row(int row) const {
  std::string out;
  for (int col = 0; col < cols_;) {
    const Cell cell = CellAt(row, col);
    out += cell.Chars.empty() ? " " : cell.Chars;
    // Steps over a wide character's right half, so the character appears once; a width of 0 still
    // advances one column.
    col += cell.Width > 0 ? cell.Width : 1;
  }
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

std::vector<std::string> VtermScreen::Lines() const {
  std::vector<std::string> lines;
  for (int row = 0; row < rows_; ++row) {
    lines.push_back(Row(row));
  }
  return lines;
}

std::string VtermScreen::Text() const {
  std::vector<std::string> lines = Lines();
  // Rows {"a", "", "b", ""} give "a\n\nb": inner empty rows stay, trailing ones go.
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += (i > 0 ? "\n" : "") + lines[i];
  }
  return out;
}

int VtermScreen::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VtermScreen::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

std::string VtermScreen::TakeReplies() {
  std::string out;
  out.swap(replies_);
  return out;
}

}  // namespace dravont::e2e
