// Which of a field's two widgets the form uses, by field type: the four
// single-line types edit through the text input, a text area through the
// text area widget, and every other type through keys alone.
#pragma once

#include <cstddef>

#include "field/field.h"

namespace dravont::tui {

// Lines of every text area; the window logic counts on it without drawing.
inline constexpr int TextareaHeight = 10;

// Cells of a text area's widget on a terminal of `termWidth` columns: 80 where
// there is room, else whatever leaves its block (indent, border and padding:
// 6 cells) one column short of the terminal, since a line that reaches the
// last column is re-wrapped by many terminals when they narrow. An unknown
// width (0 or less) gives the 80 cells.
inline int textareaWidthFor(int termWidth) {
  constexpr int MaxWidth = 80;
  constexpr int Around = 6 + 1;
  if (termWidth <= 0 || termWidth - Around >= MaxWidth) {
    return MaxWidth;
  }
  return termWidth - Around;
}

// Lists longer than this are summarised on screen and searched with fzf.
inline constexpr std::size_t MaxListedOptions = 10;

// True for the types edited in a single-line input.
inline bool usesTextInput(field::Type type) {
  return type == field::TypeText || type == field::TypePassword || type == field::TypeNumber ||
         type == field::TypeDate;
}

// True for the type edited in a text area.
inline bool usesTextArea(field::Type type) {
  return type == field::TypeTextarea;
}

}  // namespace dravont::tui
