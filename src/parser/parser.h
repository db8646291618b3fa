// The definition reader: turns a form definition, one field per line
// (`nombre|etiqueta|tipo|validaciones|contenido`), into Field records in line
// order. Nothing a line contains is an error: unknown types give text fields,
// and options, numbers or patterns that cannot be used are dropped silently.
// Only a failing stream or a line longer than the limit stops the reading.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "field/field.h"
#include "parser/byte_reader.h"
#include "text/result.h"

namespace re2 {
class RE2;
}

namespace dravont::parser {

// Compiled patterns by their text, so that fields with the same pattern share
// one. A text that does not compile is remembered as such too.
class PatternTable {
 public:
  // The pattern compiled without logging; empty when it does not compile.
  std::shared_ptr<const re2::RE2> Get(const std::string& pattern);

 private:
  std::unordered_map<std::string, std::shared_ptr<const re2::RE2>> compiled_;
};

// Reads `in` to its end and returns its fields in line order (an empty list
// is valid); on a read error or a too-long line, that error and no fields.
text::Result<field::FieldList> ParseInput(ByteReader& in);

// The field of one trimmed line that is neither empty nor a comment. Never fails.
field::FieldRef ParseLine(std::string_view line);

// Prepares the heap for the records of a long definition (once per process):
// grows it ahead, backed by huge pages where the system has them.
void reserveBulkHeap();

// Fills the new field `f` from such a line, taking its pattern from `patterns`
// when given.
void parseLineInto(field::Field& f, std::string_view line, PatternTable* patterns);

// Cuts the validation column into tokens: blanks separate, single and double
// quotes group (and are dropped), a quote left open runs to the end.
std::vector<std::string> tokenizeValidations(std::string_view column);

// Applies the validation column's options to `f`; whatever is not understood
// is left aside. A pattern comes from `patterns` when given.
void parseValidations(field::Field& f, std::string_view column, PatternTable* patterns = nullptr);

// Applies the additional-content column: options of a select or multiselect,
// the two values of a toggle, the starting text of any other field.
void parseAdditional(field::Field& f, std::string_view column);

// One "key=label" piece (or a bare piece, both key and label), trimmed.
field::Option parseOptionPair(std::string_view piece);

// Sets the starting state from the defaults: the chosen option of a select,
// the checked options of a multiselect, the position of a toggle.
void initFieldState(field::Field& f);

}  // namespace dravont::parser
