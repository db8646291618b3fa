// The rarely used members of a field, kept in a record of their own that a
// field makes only when one of them is set, and the block store that holds
// the fields of a whole definition.
#include <re2/re2.h>

#include <algorithm>
#include <utility>

#include "field/field.h"

namespace dravont::field {

// Toggle texts, editor and multiselect state: fewer fields still have these.
struct FieldRare {
  // A field with no rare record reads these through noRare(), so they are the toggle texts of
  // every field whose definition never called SetToggleTexts; changing them changes all such
  // fields.
  std::string ToggleOn = "true";
  std::string ToggleOff = "false";
  std::string ToggleLabelOn = "Sí";
  std::string ToggleLabelOff = "No";
  std::string EditorCmd;
  // Keyed by option index; IsChecked treats a missing entry and an entry set to false alike, as
  // unchecked.
  std::map<std::int64_t, bool> MultiState;
};

// Getters fall back to a static default-built FieldExtra when a field has none, so the defaults
// here are the "no setting" values: 0 means no length limit, absent means no value limit, an empty
// string means none.
struct FieldExtra {
  std::int64_t MinLength = 0;
  std::int64_t MaxLength = 0;
  std::optional<double> MinValue;
  std::optional<double> MaxValue;
  std::shared_ptr<const re2::RE2> Regex;
  std::string RegexStr;
  std::string DefaultVal;
  std::string Help;
  // Made only by rare(), so a field with limits or a pattern but no toggle texts, editor or
  // multiselect state carries a single null pointer here.
  std::unique_ptr<FieldRare> Rare;

  FieldExtra() = default;

  // Regex is a pointer to a const pattern, so both copies share one compiled pattern. Rare is
  // cloned, so editing the multiselect state of one copy leaves the other unchanged.
  FieldExtra(const FieldExtra& other)
      : MinLength(other.MinLength),
        MaxLength(other.MaxLength),
        MinValue(other.MinValue),
        MaxValue(other.MaxValue),
        Regex(other.Regex),
        RegexStr(other.RegexStr),
        DefaultVal(other.DefaultVal),
        Help(other.Help),
        Rare(other.Rare ? std::make_unique<FieldRare>(*other.Rare) : nullptr) {}

  // Field's copy assignment never assigns into an existing record; it builds a new one through the
  // copy constructor.
  FieldExtra& operator=(const FieldExtra&) = delete;

  // Only the setters reach this, so reading a rare member never allocates.
  FieldRare& rare() {
    if (!Rare) {
      Rare = std::make_unique<FieldRare>();
    }
    return *Rare;
  }
};

namespace {

// What a field without a side record reads.
const FieldExtra& noExtra() {
  // Built on first read and shared by every field without a side record; it is handed out by const
  // reference and is never written.
  static const FieldExtra none;
  return none;
}

const FieldRare& noRare() {
  static const FieldRare none;
  return none;
}

// Two cases read the defaults: no FieldExtra at all, or one made by a length, pattern or help
// setter whose Rare is still null.
const FieldRare& rareOf(const std::unique_ptr<FieldExtra>& extra) {
  return extra && extra->Rare ? *extra->Rare : noRare();
}

const FieldExtra& extraOf(const std::unique_ptr<FieldExtra>& extra) {
  return extra ? *extra : noExtra();
}

}  // namespace

Field::Field() = default;
Field::~Field() = default;
Field::Field(Field&&) noexcept = default;
Field& Field::operator=(Field&&) noexcept = default;

// The side record is cloned, not shared, so settings changed on one copy never show in the other.
Field::Field(const Field& other)
    : VarName(other.VarName),
      Label(other.Label),
      Value(other.Value),
      Options(other.Options),
      MultiValue(other.MultiValue),
      Error(other.Error),
      SelectIdx(other.SelectIdx),
      Type(other.Type),
      Required(other.Required),
      Focused(other.Focused),
      ToggleState(other.ToggleState),
      extra_(other.extra_ ? std::make_unique<FieldExtra>(*other.extra_) : nullptr) {}

// The copy is complete before *this is touched, so if an allocation throws the field keeps its old
// contents; the self-check only skips a needless copy.
Field& Field::operator=(const Field& other) {
  if (this != &other) {
    Field copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// Called only by setters; once called, the field keeps a side record even when the value set
// equals the default, such as SetMinLength(0).
FieldExtra& Field::extra() {
  if (!extra_) {
    extra_ = std::make_unique<FieldExtra>();
  }
  return *extra_;
}

const std::string& Field::ToggleOn() const {
  return rareOf(extra_).ToggleOn;
}

const std::string& Field::ToggleOff() const {
  return rareOf(extra_).ToggleOff;
}

const std::string& Field::ToggleLabelOn() const {
  return rareOf(extra_).ToggleLabelOn;
}

const std::string& Field::ToggleLabelOff() const {
  return rareOf(extra_).ToggleLabelOff;
}

// The four texts are replaced together, so a caller that wants to change one must pass the current
// values of the other three.
void Field::SetToggleTexts(std::string on, std::string off, std::string labelOn,
                           std::string labelOff) {
  FieldRare& r = extra().rare();
  r.ToggleOn = std::move(on);
  r.ToggleOff = std::move(off);
  r.ToggleLabelOn = std::move(labelOn);
  r.ToggleLabelOff = std::move(labelOff);
}

std::int64_t Field::MinLength() const {
  return extraOf(extra_).MinLength;
}

std::int64_t Field::MaxLength() const {
  return extraOf(extra_).MaxLength;
}

void Field::SetMinLength(std::int64_t n) {
  extra().MinLength = n;
}

void Field::SetMaxLength(std::int64_t n) {
  extra().MaxLength = n;
}

const std::optional<double>& Field::MinValue() const {
  return extraOf(extra_).MinValue;
}

const std::optional<double>& Field::MaxValue() const {
  return extraOf(extra_).MaxValue;
}

void Field::SetMinValue(std::optional<double> n) {
  extra().MinValue = n;
}

void Field::SetMaxValue(std::optional<double> n) {
  extra().MaxValue = n;
}

const std::shared_ptr<const re2::RE2>& Field::Regex() const {
  return extraOf(extra_).Regex;
}

const std::string& Field::RegexStr() const {
  return extraOf(extra_).RegexStr;
}

void Field::SetRegex(std::shared_ptr<const re2::RE2> regex) {
  extra().Regex = std::move(regex);
}

void Field::SetRegexStr(std::string pattern) {
  extra().RegexStr = std::move(pattern);
}

const std::string& Field::EditorCmd() const {
  return rareOf(extra_).EditorCmd;
}

void Field::SetEditorCmd(std::string cmd) {
  extra().rare().EditorCmd = std::move(cmd);
}

const std::string& Field::DefaultVal() const {
  return extraOf(extra_).DefaultVal;
}

void Field::SetDefaultVal(std::string value) {
  extra().DefaultVal = std::move(value);
}

const std::string& Field::Help() const {
  return extraOf(extra_).Help;
}

void Field::SetHelp(std::string help) {
  extra().Help = std::move(help);
}

const std::map<std::int64_t, bool>& Field::MultiState() const {
  return rareOf(extra_).MultiState;
}

std::map<std::int64_t, bool>& Field::EditMultiState() {
  return extra().rare().MultiState;
}

// Option indexes are size_t, but the map keys are int64, hence the cast before the lookup.
bool Field::IsChecked(std::size_t optionIdx) const {
  const auto& state = MultiState();
  const auto it = state.find(static_cast<std::int64_t>(optionIdx));
  return it != state.end() && it->second;
}

// Fields by value, constructed one by one as they are added.
struct FieldStore::Block {
  // Allocates raw storage for capacity fields without constructing any; Add constructs them one at
  // a time, and Used counts the live ones.
  explicit Block(std::size_t capacity)
      : Capacity(capacity), Fields(std::allocator<Field>().allocate(capacity)) {}

  // Only the first Used slots hold fields, so only those are destroyed before the storage is
  // freed.
  ~Block() {
    std::destroy_n(Fields, Used);
    std::allocator<Field>().deallocate(Fields, Capacity);
  }

  // A copy would free the same storage twice.
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  std::size_t Capacity;
  std::size_t Used = 0;
  Field* Fields;
};

namespace {

// Blocks double from a size that suits a short form up to one that keeps the
// unused tail of the last block small next to a long one.
constexpr std::size_t firstBlockFields = 16;
// Block sizes run 16, 32, 64 and so on up to 4096, and stay at 4096 for every block after that.
constexpr std::size_t largestBlockFields = 4096;

}  // namespace

FieldStore::FieldStore() = default;
FieldStore::~FieldStore() = default;

Field& FieldStore::Add() {
  // A new block is made only when the last one is full. Earlier blocks never move and blocks_
  // holds only pointers to them, so references returned before stay valid.
  if (blocks_.empty() || blocks_.back()->Used == blocks_.back()->Capacity) {
    const std::size_t capacity = blocks_.empty()
                                     ? firstBlockFields
                                     : std::min(blocks_.back()->Capacity * 2, largestBlockFields);
    blocks_.push_back(std::make_unique<Block>(capacity));
  }
  Block& block = *blocks_.back();
  // Used is raised only after construction succeeds, so if it throws, the slot is not counted and
  // the block's destructor leaves it alone.
  Field* f = std::construct_at(block.Fields + block.Used);
  ++block.Used;
  return *f;
}

FieldRef RefInStore(const std::shared_ptr<FieldStore>& store, Field& f) {
  // Uses the aliasing constructor: the reference shares ownership of store but points at f, so f
  // must belong to that store.
  return FieldRef(store, &f);
}

}  // namespace dravont::field
