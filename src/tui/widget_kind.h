// Which of a field's two widgets the form uses, by field type: the four
// single-line types edit through the text input, a text area through the
// text area widget, and every other type through keys alone.
#pragma once

#include <cstddef>

#include "field/field.h"

namespace dravont::tui {

// Lines of every text area; the window logic counts on it without drawing.
inline constexpr int TextareaHeight = 10;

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
