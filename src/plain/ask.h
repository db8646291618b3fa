// The plain mode's pieces below the conversation: the texts that describe a
// field and its value, and the reading of one answer into a field. All pure:
// the conversation in conversation.cpp does the talking.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "field/field.h"
#include "text/result.h"
#include "tui/model.h"

namespace dravont::plain {

// `s` safe for the terminal on one line: control characters and invalid bytes
// as U+FFFD (as the form shows them), tabs as spaces.
std::string shown(std::string_view s);

// The lines of a multi-line `s`, each made safe as by `shown`.
std::vector<std::string> shownLines(std::string_view s);

// "Etiqueta (VARIABLE)", with ", obligatorio" for a required field when asked.
std::string fieldTitle(const field::Field& f, bool sayRequired);

// The field's answer as a person reads it: option labels, the toggle's label,
// asterisks for a password, "(vacío)"; a text area gives one line per line.
std::vector<std::string> valueLines(const field::Field& f);

// The question for input field number `number` of `total`: title, help, current
// value, options and what to type.
std::vector<std::string> describeField(const field::Field& f, std::size_t number,
                                       std::size_t total);

// The summary: one numbered entry per input field, in form order.
std::vector<std::string> summaryLines(const field::FieldList& fields);

// Applies one answer line to the field at `idx` as the form's keys would and
// validates it; an empty line keeps the value. The error is the form's own
// message, or what is wrong with an answer that names no option.
text::Result<text::Ok> applyAnswer(tui::Model& model, std::size_t idx, std::string_view line);

// Gives a text area the text typed line by line, as the form's text area
// would take it, and validates it.
text::Result<text::Ok> applyTextArea(tui::Model& model, std::size_t idx, std::string_view text);

}  // namespace dravont::plain
