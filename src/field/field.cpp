/*
 * Maps type words to field types, checks a field's answer and renders it as text. `Validate` runs
 * `firstFailure`, which tests requiredness, then `checkType` (date, number or length by type),
 * then the field's regex. It stops at the first failure, whose message is stored in `Error` and
 * also returned. `GetFormattedValue` gives the text a field contributes: empty for labels, the on
 * or off text for toggles, and the selections joined with commas for multiselects.
 */
#include "field/field.h"

#include <re2/re2.h>

#include <array>
#include <charconv>
#include <utility>

#include "text/date.h"
#include "text/number.h"
#include "text/utf8.h"

namespace dravont::field {

namespace {

struct TypeName {
  std::string_view Word;
  Type Canonical;
};

// Every accepted type word, already lower-case.
constexpr std::array<TypeName, 40> typeWords = {{
    {"label", TypeLabel},
    {"etiqueta", TypeLabel},
    {"titulo", TypeLabel},
    {"header", TypeLabel},
    {"info", TypeLabel},
    {"texto", TypeText},
    {"text", TypeText},
    {"string", TypeText},
    {"cadena", TypeText},
    {"password", TypePassword},
    {"contrasena", TypePassword},
    {"contraseña", TypePassword},
    {"pass", TypePassword},
    {"secreto", TypePassword},
    {"numero", TypeNumber},
    {"number", TypeNumber},
    {"int", TypeNumber},
    {"float", TypeNumber},
    {"entero", TypeNumber},
    {"decimal", TypeNumber},
    {"num", TypeNumber},
    {"fecha", TypeDate},
    {"date", TypeDate},
    {"textarea", TypeTextarea},
    {"multiline", TypeTextarea},
    {"editor", TypeTextarea},
    {"texto_largo", TypeTextarea},
    {"select", TypeSelect},
    {"menu", TypeSelect},
    {"opcion", TypeSelect},
    {"opciones", TypeSelect},
    {"multiselect", TypeMultiSelect},
    {"checkboxes", TypeMultiSelect},
    {"menu_multiple", TypeMultiSelect},
    {"seleccion_multiple", TypeMultiSelect},
    {"toggle", TypeToggle},
    {"switch", TypeToggle},
    {"bool", TypeToggle},
    {"booleano", TypeToggle},
    {"interruptor", TypeToggle},
}};

constexpr std::string_view msgRequired = "Este campo es obligatorio";
constexpr std::string_view msgRequiredMulti =
    "Este campo es obligatorio (seleccione al menos una opción)";
constexpr std::string_view msgDate = "Fecha no válida (ejemplos: AAAA-MM-DD o DD/MM/AAAA)";
constexpr std::string_view msgNumber = "Debe ser un número válido";

// 24 bytes hold any int64 in decimal, 20 characters at most with the sign, so to_chars cannot run
// out of room.
std::string decimal(std::int64_t n) {
  std::array<char, 24> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  return std::string(buf.data(), res.ptr);
}

// ("Mínimo", 3, 1) gives "Mínimo 3 caracteres (actual: 1)".
std::string lengthMessage(std::string_view head, std::int64_t limit, std::int64_t actual) {
  std::string msg(head);
  msg += ' ';
  msg += decimal(limit);
  msg += " caracteres (actual: ";
  msg += decimal(actual);
  msg += ')';
  return msg;
}

// `knownChars`: the value's length in characters when the caller keeps it.
std::optional<std::string> checkLength(const Field& f, std::optional<std::size_t> knownChars) {
  // A limit of zero or less means no limit; with neither set, the value is not even counted.
  if (f.MinLength() <= 0 && f.MaxLength() <= 0) {
    return std::nullopt;
  }
  // Counts code points, not bytes, and over the untrimmed Value, so " año " counts 5.
  const auto n = static_cast<std::int64_t>(knownChars ? *knownChars : text::CountRunes(f.Value));
  // The minimum is tested first, so when MinLength exceeds MaxLength a short value reports the
  // minimum.
  if (f.MinLength() > 0 && n < f.MinLength()) {
    return lengthMessage("Mínimo", f.MinLength(), n);
  }
  if (f.MaxLength() > 0 && n > f.MaxLength()) {
    return lengthMessage("Máximo", f.MaxLength(), n);
  }
  return std::nullopt;
}

// Parses the trimmed text; the limits are optional and each is checked only when set.
std::optional<std::string> checkNumber(const Field& f, std::string_view trimmed) {
  const std::optional<double> n = text::ParseNumber(trimmed);
  if (!n) {
    return std::string(msgNumber);
  }
  // A NaN compares neither less nor greater, so it passes both limits.
  if (f.MinValue() && *n < *f.MinValue()) {
    return "El valor mínimo permitido es " + text::FormatNumber(*f.MinValue());
  }
  if (f.MaxValue() && *n > *f.MaxValue()) {
    return "El valor máximo permitido es " + text::FormatNumber(*f.MaxValue());
  }
  return std::nullopt;
}

// Dates and numbers are judged on the trimmed text, lengths on the whole Value. Select,
// multiselect and toggle fields have no type check.
std::optional<std::string> checkType(const Field& f, std::string_view trimmed,
                                     std::optional<std::size_t> knownChars) {
  switch (f.Type) {
    case TypeDate:
      if (!text::ParseDate(trimmed)) {
        return std::string(msgDate);
      }
      return std::nullopt;
    case TypeText:
    case TypePassword:
    case TypeTextarea:
      return checkLength(f, knownChars);
    case TypeNumber:
      return checkNumber(f, trimmed);
    default:
      return std::nullopt;
  }
}

// The message of the first failed check, or nothing when the field is valid.
std::optional<std::string> firstFailure(const Field& f, std::optional<std::size_t> knownChars) {
  // Labels carry no answer and so never fail.
  if (f.Type == TypeLabel) {
    return std::nullopt;
  }
  const std::string_view trimmed = text::TrimSpace(f.Value);
  if (f.Required) {
    // A multiselect's answer is its MultiValue list, so requiredness is judged there and not on
    // Value.
    if (f.Type == TypeMultiSelect && f.MultiValue.empty()) {
      return std::string(msgRequiredMulti);
    }
    if (f.Type != TypeMultiSelect && trimmed.empty()) {
      return std::string(msgRequired);
    }
  }
  // An empty optional answer skips the type and regex checks. A multiselect goes on even then,
  // reaching the regex test with its Value.
  if (trimmed.empty() && f.Type != TypeMultiSelect) {
    return std::nullopt;
  }
  if (auto msg = checkType(f, trimmed, knownChars)) {
    return msg;
  }
  // PartialMatch over the untrimmed Value, so a pattern without ^ and $ passes when any part of
  // the value matches.
  if (f.Regex() && !RE2::PartialMatch(f.Value, *f.Regex())) {
    return "El formato no coincide con el patrón requerido: " + f.RegexStr();
  }
  return std::nullopt;
}

}  // namespace

std::string_view TypeWord(Type type) {
  switch (type) {
    case TypeLabel:
      return "label";
    case TypeText:
      return "texto";
    case TypePassword:
      return "password";
    case TypeNumber:
      return "numero";
    case TypeDate:
      return "fecha";
    case TypeTextarea:
      return "textarea";
    case TypeSelect:
      return "select";
    case TypeMultiSelect:
      return "multiselect";
    case TypeToggle:
      return "toggle";
  }
  // Reached only for a Type value outside the enumerators.
  return "texto";
}

// Trims and lower-cases before matching the table; any unknown word, including the empty one,
// becomes TypeText.
Type NormalizeType(std::string_view word) {
  const std::string lower = text::ToLower(text::TrimSpace(word));
  for (const TypeName& name : typeWords) {
    if (name.Word == lower) {
      return name.Canonical;
    }
  }
  return TypeText;
}

text::Result<text::Ok> Field::Validate() {
  return validate(std::nullopt);
}

// Lets a caller that already knows the value's length in code points spare checkLength a recount.
text::Result<text::Ok> Field::Validate(std::size_t valueChars) {
  return validate(valueChars);
}

text::Result<text::Ok> Field::validate(std::optional<std::size_t> knownChars) {
  // Cleared first so that a passing check leaves no stale message.
  Error.clear();
  if (std::optional<std::string> msg = firstFailure(*this, knownChars)) {
    Error = *msg;
    return text::Error{std::move(*msg)};
  }
  return text::Ok{};
}

std::string Field::GetFormattedValue() const {
  switch (Type) {
    case TypeLabel:
      return {};
    case TypeToggle:
      // The toggle's on or off text, never the raw state.
      return ToggleState ? ToggleOn() : ToggleOff();
    case TypeMultiSelect: {
      std::string joined;
      for (std::size_t i = 0; i < MultiValue.size(); ++i) {
        if (i > 0) {
          // Items are joined with ',' unescaped, so an item that itself holds ',' cannot be told
          // apart in the result.
          joined += ',';
        }
        joined += MultiValue[i];
      }
      return joined;
    }
    default:
      return Value;
  }
}

}  // namespace dravont::field
