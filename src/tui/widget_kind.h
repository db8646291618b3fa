// Which of a field's two widgets the form uses, by field type: the four
// single-line types edit through the text input, a text area through the
// text area widget, and every other type through keys alone.
#pragma once

#include "field/field.h"

namespace dravont::tui {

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
