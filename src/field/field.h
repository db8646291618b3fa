// The field record that carries one form field through the whole program:
// its definition (from one line of the form definition), its validation
// settings, its current answer and its interaction state. Records are made
// once by the definition reader and shared by reference from then on.
#pragma once

#include <cstddef>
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

// The members that few fields use, kept apart so that a plain field does not
// carry them: its limits, pattern, help, default, editor, toggle texts and
// multiselect state. A field makes its record on the first setting it gets.
struct FieldExtra;

struct Field {
  std::string VarName;
  std::string Label;
  std::string Value;
  std::vector<Option> Options;
  std::vector<std::string> MultiValue;
  std::string Error;
  std::int64_t SelectIdx = 0;
  dravont::field::Type Type = TypeText;
  bool Required = false;
  bool Focused = false;
  bool ToggleState = false;

  Field();
  ~Field();
  Field(const Field& other);
  Field& operator=(const Field& other);
  Field(Field&&) noexcept;
  Field& operator=(Field&&) noexcept;

  // Export values and shown texts of a toggle: "true", "false", "Sí" and
  // "No" unless the definition gives others.
  const std::string& ToggleOn() const;
  const std::string& ToggleOff() const;
  const std::string& ToggleLabelOn() const;
  const std::string& ToggleLabelOff() const;
  // Sets the four toggle texts at once.
  void SetToggleTexts(std::string on, std::string off, std::string labelOn, std::string labelOff);

  // Length limits of text fields in characters; 0 means none.
  std::int64_t MinLength() const;
  std::int64_t MaxLength() const;
  void SetMinLength(std::int64_t n);
  void SetMaxLength(std::int64_t n);

  // Limits of number fields; absent means none.
  const std::optional<double>& MinValue() const;
  const std::optional<double>& MaxValue() const;
  void SetMinValue(std::optional<double> n);
  void SetMaxValue(std::optional<double> n);

  // The compiled pattern (empty when none, or when it did not compile) and
  // its text as written.
  const std::shared_ptr<const re2::RE2>& Regex() const;
  const std::string& RegexStr() const;
  void SetRegex(std::shared_ptr<const re2::RE2> regex);
  void SetRegexStr(std::string pattern);

  // The field's own external editor; empty: chosen from the environment.
  const std::string& EditorCmd() const;
  void SetEditorCmd(std::string cmd);

  // The default given by --defecto; empty when the definition gives none (a
  // starting text from the fifth column lives in Value alone).
  const std::string& DefaultVal() const;
  void SetDefaultVal(std::string value);

  // The help sentence shown under the field while it has no error.
  const std::string& Help() const;
  void SetHelp(std::string help);

  // The checked options of a multiselect, by option index; an index without
  // an entry is unchecked. EditMultiState gives it to change.
  const std::map<std::int64_t, bool>& MultiState() const;
  std::map<std::int64_t, bool>& EditMultiState();
  // True when option `optionIdx` of a multiselect is checked.
  bool IsChecked(std::size_t optionIdx) const;

  // Checks the value against the type and the validation settings, stores
  // the message of the first failed check in Error (emptied otherwise) and
  // returns it as the error; an Ok value when the field is valid.
  text::Result<text::Ok> Validate();
  // The same, with the value's length in characters already known (a text
  // area keeps it as its text changes), so a long value is not counted again.
  text::Result<text::Ok> Validate(std::size_t valueChars);

  // The text that stands for the field's answer in the shell output.
  std::string GetFormattedValue() const;

 private:
  text::Result<text::Ok> validate(std::optional<std::size_t> knownChars);
  FieldExtra& extra();
  std::unique_ptr<FieldExtra> extra_;
};

// Fields are shared: the reader's list, the form model and the export all
// refer to the same records.
using FieldRef = std::shared_ptr<Field>;
using FieldList = std::vector<FieldRef>;

// Owns many fields by value in a few large blocks, so that a long definition
// costs one allocation per block rather than one per field. Addresses never
// change; Add'ed fields live as long as the store.
class FieldStore {
 public:
  FieldStore();
  ~FieldStore();
  FieldStore(const FieldStore&) = delete;
  FieldStore& operator=(const FieldStore&) = delete;

  // A new empty field in the store.
  Field& Add();

 private:
  struct Block;
  std::vector<std::unique_ptr<Block>> blocks_;
};

// A reference to `f` that keeps `store`, and so `f`, alive.
FieldRef RefInStore(const std::shared_ptr<FieldStore>& store, Field& f);

}  // namespace dravont::field
