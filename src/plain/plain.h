// Plain mode: the form asked as a conversation of lines, for terminals that
// cannot move their cursor and for people who use a screen reader or a
// braille display. Every field is asked in order with its label, help, current
// value and what to type; every answer is validated at once with the form's
// own messages; a summary then lets the person accept, cancel or correct a
// field. The fields end up exactly as the form would leave them for the same
// answers. Nothing written holds an escape sequence or a control character.
#pragma once

#include <memory>
#include <string_view>

#include "field/field.h"
#include "plain/lines.h"
#include "term/caps.h"
#include "text/result.h"
#include "tui/system.h"

namespace dravont::plain {

enum class Outcome {
  Accepted,  // every field valid and the person said yes
  Canceled,  // `n`, end of input or Ctrl+C
};

// True when the form must be asked line by line: `accesible` (the value of
// DRAVONT_ACCESIBLE) is neither empty nor "0", or the terminal named `term`
// (the value of TERM, empty when unset), whose terminfo entry is `caps`,
// cannot move its cursor.
bool WantsPlainMode(std::string_view accesible, std::string_view term, const term::Caps& caps);

// Asks `fields` under `title` ("Formulario" when empty) through `lines`,
// changing the records in place; `sys` serves the external editor. Fails only
// when the terminal fails, with its reason.
text::Result<Outcome> Converse(const field::FieldList& fields, std::string_view title, Lines& lines,
                               std::shared_ptr<tui::System> sys);

}  // namespace dravont::plain
