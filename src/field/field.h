// The field record that carries one form field through the whole program:
// its definition (from one line of the form definition), its validation
// settings, its current answer and its interaction state. Records are made
// once by the definition reader and shared by reference from then on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace re2 {
class RE2;
}

namespace dravont::field {

// The canonical field type.
enum class Type : std::uint8_t {
  Label,
  Text,
  Password,
  Number,
  Date,
  Textarea,
  Select,
  MultiSelect,
  Toggle,
};

inline constexpr Type TypeLabel = Type::Label;
inline constexpr Type TypeText = Type::Text;
inline constexpr Type TypePassword = Type::Password;
inline constexpr Type TypeNumber = Type::Number;
inline constexpr Type TypeDate = Type::Date;
inline constexpr Type TypeTextarea = Type::Textarea;
inline constexpr Type TypeSelect = Type::Select;
inline constexpr Type TypeMultiSelect = Type::MultiSelect;
inline constexpr Type TypeToggle = Type::Toggle;

// The canonical word of a type: "label", "texto", "password", "numero",
// "fecha", "textarea", "select", "multiselect" or "toggle".
std::string_view TypeWord(Type type);

// The canonical type of a type word as written in a definition line; an
// unknown or empty word gives TypeText. Never fails.
Type NormalizeType(std::string_view word);

// One choice of a select or multiselect field.
struct Option {
  std::string Key;    // the exported value, also compared with defaults
  std::string Label;  // the text shown

  bool operator==(const Option&) const = default;
};

struct Field {
  std::string VarName;
  std::string Label;
  dravont::field::Type Type = TypeText;
  std::string Value;
  std::vector<Option> Options;
  std::vector<std::string> MultiValue;
  std::string ToggleOn = "true";
  std::string ToggleOff = "false";
  std::string ToggleLabelOn = "Sí";
  std::string ToggleLabelOff = "No";
  bool Required = false;
  std::int64_t MinLength = 0;
  std::int64_t MaxLength = 0;
  std::optional<double> MinValue;
  std::optional<double> MaxValue;
  std::shared_ptr<const re2::RE2> Regex;  // absent: no pattern, or it did not compile
  std::string RegexStr;
  std::string EditorCmd;
  std::string DefaultVal;
  std::string Help;
  std::string Error;
  bool Focused = false;
  std::int64_t SelectIdx = 0;
  std::map<std::int64_t, bool> MultiState;  // option index -> checked
  bool ToggleState = false;

  // Checks the value against the type and the validation settings, stores
  // the message of the first failed check in Error (emptied otherwise) and
  // returns it as the error; an Ok value when the field is valid.
  text::Result<text::Ok> Validate();

  // The text that stands for the field's answer in the shell output.
  std::string GetFormattedValue() const;
};

// Fields are shared: the reader's list, the form model and the export all
// refer to the same records.
using FieldRef = std::shared_ptr<Field>;
using FieldList = std::vector<FieldRef>;

}  // namespace dravont::field
