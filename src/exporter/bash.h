// The program's answer to the calling script: one bash assignment per named
// input field, `NAME="value"\n`, in form order. Names are made valid variable
// names and values escaped so that bash, evaluating the text, holds exactly
// each field's answer. Label fields and fields without a name are not written.
// The text can be had whole or streamed out in large pieces; both give the
// same bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "field/field.h"

namespace re2 {
class RE2;
}

namespace dravont::exporter {

// The size the streaming writer lets a piece grow to before handing it out.
inline constexpr std::size_t ExportPieceBytes = 64 * 1024;

// The assignments for `fields`; the empty text when none is written. Never fails.
std::string FormatBashExports(const field::FieldList& fields);

// Hands the same text as FormatBashExports to `write` in consecutive pieces
// of about ExportPieceBytes (the last one shorter, none when the text is
// empty). Stops at the first piece `write` refuses; false then, else true.
bool StreamBashExports(const field::FieldList& fields,
                       const std::function<bool(std::string_view)>& write);

// `s` escaped for a double-quoted bash word: backslash, double quote, dollar
// sign and backquote each get a backslash in front; nothing else changes.
std::string EscapeBashString(std::string_view s);

// `name` trimmed and, unless already valid, with every other character than
// ASCII letters, digits and '_' made '_', a leading digit prefixed with '_';
// "VAR" when nothing is left.
std::string sanitizeVarName(std::string_view name);

// "^[a-zA-Z_][a-zA-Z0-9_]*$", compiled on first use. sanitizeVarName applies
// the same rule as a character test and never needs it.
const re2::RE2& validVarNameRegex();

}  // namespace dravont::exporter
