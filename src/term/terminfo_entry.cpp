#include "term/terminfo_entry.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace dravont::term {

namespace {

// The first two bytes of a compiled entry: numbers stored in 16 bits, or in 32
// (needed for 2^24 colours).
constexpr unsigned LegacyMagic = 0432;
constexpr unsigned WideMagic = 01036;

constexpr std::size_t HeaderSize = 12;
constexpr std::size_t ExtendedHeaderSize = 10;
constexpr int TrueColorCount = 1 << 24;

// Where the standard capabilities sit in their sections, in terminfo's own
// order of booleans, numbers and strings.
constexpr std::size_t AutoRightMargin = 1;   // am
constexpr std::size_t EatNewlineGlitch = 4;  // xenl
constexpr std::size_t MaxColors = 13;        // colors

enum StringCap : std::size_t {
  ColumnAddress = 8,      // hpa
  CursorAddress = 10,     // cup
  CursorInvisible = 13,   // civis
  CursorNormal = 16,      // cnorm
  DeleteLine = 22,        // dl1
  EnterBoldMode = 27,     // bold
  EnterDimMode = 30,      // dim
  EnterReverseMode = 34,  // rev
  EnterUnderline = 36,    // smul
  EraseChars = 37,        // ech
  InsertLine = 53,        // il1
  ParmDeleteLine = 106,   // dl
  ParmInsertLine = 110,   // il
  RepeatChar = 121,       // rep
  EnterItalics = 311,     // sitm
};

unsigned readU16(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) |
         static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

int readI16(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(readU16(bytes, at));
}

int readI32(std::string_view bytes, std::size_t at) {
  const std::uint32_t low = readU16(bytes, at);
  const std::uint32_t high = readU16(bytes, at + 2);
  return static_cast<std::int32_t>(low | high << 16);
}

// True when every 16-bit offset in `offsets` starts a string that ends inside
// `table`, or is negative (absent or cancelled) where `mayBeAbsent`. A string
// ends inside the table when it starts at or before the table's last
// terminator, so one search from the back settles every offset.
bool offsetsInTable(std::string_view offsets, std::string_view table, bool mayBeAbsent) {
  const std::size_t lastEnd = table.rfind('\0');
  for (std::size_t at = 0; at + 1 < offsets.size(); at += 2) {
    const int offset = readI16(offsets, at);
    const bool ok = offset < 0 ? mayBeAbsent
                               : lastEnd != std::string_view::npos &&
                                     static_cast<std::size_t>(offset) <= lastEnd;
    if (!ok) {
      return false;
    }
  }
  return true;
}

// Hands out the entry's sections front to back. Once one runs past the end
// the cursor has failed and every later section is empty.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  std::string_view take(std::size_t size) {
    if (!ok_ || bytes_.size() - pos_ < size) {
      ok_ = false;
      return {};
    }
    const std::string_view section = bytes_.substr(pos_, size);
    pos_ += size;
    return section;
  }

  // Sections of 16-bit items start on an even offset from the entry's start.
  void align() {
    if (pos_ % 2 != 0) {
      take(1);
    }
  }

  bool ok() const { return ok_; }

  std::size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Booleans, numbers and strings as compiled: a string is a 16-bit offset into
// the string table, negative when the capability is absent or cancelled.
struct Sections {
  std::string_view Bools;
  std::string_view Numbers;
  std::string_view Offsets;
  std::string_view Strings;
  std::size_t NumberSize = 2;

  std::size_t boolCount() const { return Bools.size(); }

  std::size_t numberCount() const { return Numbers.size() / NumberSize; }

  std::size_t stringCount() const { return Offsets.size() / 2; }

  bool flag(std::size_t idx) const {
    return idx < Bools.size() && static_cast<signed char>(Bools[idx]) > 0;
  }

  int number(std::size_t idx) const {
    if (idx >= numberCount()) {
      return -1;
    }
    const std::size_t at = idx * NumberSize;
    return NumberSize == 2 ? readI16(Numbers, at) : readI32(Numbers, at);
  }

  // The string at `offset` in `table` up to its terminator; nullopt when the
  // offset or the string runs outside the table.
  static std::optional<std::string_view> stringAt(std::string_view table, int offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) {
      return std::nullopt;
    }
    const std::string_view rest = table.substr(static_cast<std::size_t>(offset));
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    return rest.substr(0, end);
  }

  int offset(std::size_t idx) const { return idx < stringCount() ? readI16(Offsets, idx * 2) : -1; }

  bool hasString(std::size_t idx) const {
    const auto value = stringAt(Strings, offset(idx));
    return value && !value->empty();
  }

  // True when every present string lies whole inside the string table.
  bool stringsInTable() const { return offsetsInTable(Offsets, Strings, true); }
};

// Takes the flags, the numbers and the string offsets, given their counts; the
// string table they point into comes later in the entry.
Sections takeSections(Cursor& cursor, std::size_t numberSize, std::size_t bools,
                      std::size_t numbers, std::size_t strings) {
  Sections s;
  s.NumberSize = numberSize;
  s.Bools = cursor.take(bools);
  cursor.align();
  s.Numbers = cursor.take(numbers * numberSize);
  s.Offsets = cursor.take(strings * 2);
  return s;
}

// The user-defined capabilities: their values as above, then one name offset
// per capability. The string table holds the string values first and the
// names after them; name offsets count from the end of the last string value.
struct Extended {
  Sections Values;
  std::string_view NameOffsets;
  std::size_t NamesStart = 0;

  std::optional<std::string_view> name(std::size_t idx) const {
    const std::string_view table = Values.Strings;
    if (NamesStart > table.size()) {
      return std::nullopt;
    }
    return Sections::stringAt(table.substr(NamesStart), readI16(NameOffsets, idx * 2));
  }

  // True when a flag named `wanted` is set (the first flag of that name counts).
  bool flagNamed(std::string_view wanted) const {
    for (std::size_t i = 0; i < Values.boolCount(); ++i) {
      if (name(i) == wanted) {
        return Values.flag(i);
      }
    }
    return false;
  }

  bool namesInTable() const {
    if (NamesStart > Values.Strings.size()) {
      return NameOffsets.empty();
    }
    return offsetsInTable(NameOffsets, Values.Strings.substr(NamesStart), false);
  }
};

// Where the names begin: just after the last string value present.
std::size_t namesStart(const Sections& values) {
  for (std::size_t i = values.stringCount(); i-- > 0;) {
    const auto value = Sections::stringAt(values.Strings, values.offset(i));
    if (value) {
      return static_cast<std::size_t>(values.offset(i)) + value->size() + 1;
    }
  }
  return 0;
}

std::optional<Extended> takeExtended(Cursor& cursor, std::size_t numberSize) {
  const std::string_view header = cursor.take(ExtendedHeaderSize);
  if (!cursor.ok()) {
    return std::nullopt;
  }
  const std::size_t bools = readU16(header, 0);
  const std::size_t numbers = readU16(header, 2);
  const std::size_t strings = readU16(header, 4);
  const std::size_t tableSize = readU16(header, 8);
  Extended ext;
  ext.Values = takeSections(cursor, numberSize, bools, numbers, strings);
  ext.NameOffsets = cursor.take((bools + numbers + strings) * 2);
  ext.Values.Strings = cursor.take(tableSize);
  if (!cursor.ok() || !ext.Values.stringsInTable()) {
    return std::nullopt;
  }
  ext.NamesStart = namesStart(ext.Values);
  if (!ext.namesInTable()) {
    return std::nullopt;
  }
  return ext;
}

Caps capsFrom(const Sections& s) {
  Caps caps;
  caps.Found = true;
  caps.Colors = std::max(s.number(MaxColors), 0);
  caps.TrueColor = caps.Colors >= TrueColorCount;
  caps.Bold = s.hasString(EnterBoldMode);
  caps.Faint = s.hasString(EnterDimMode);
  caps.Italic = s.hasString(EnterItalics);
  caps.Underline = s.hasString(EnterUnderline);
  caps.Reverse = s.hasString(EnterReverseMode);
  caps.CursorAddress = s.hasString(CursorAddress);
  caps.ColumnAddress = s.hasString(ColumnAddress);
  caps.CursorVisibility = s.hasString(CursorInvisible) && s.hasString(CursorNormal);
  caps.Rep = s.hasString(RepeatChar);
  caps.InsertLine = s.hasString(ParmInsertLine) || s.hasString(InsertLine);
  caps.DeleteLine = s.hasString(ParmDeleteLine) || s.hasString(DeleteLine);
  caps.EraseChars = s.hasString(EraseChars);
  caps.AutoMargin = s.flag(AutoRightMargin);
  caps.NewlineGlitch = s.flag(EatNewlineGlitch);
  return caps;
}

}  // namespace

Caps ParseEntry(std::string_view bytes) {
  if (bytes.size() > MaxEntrySize) {
    return {};
  }
  Cursor cursor(bytes);
  const std::string_view header = cursor.take(HeaderSize);
  if (!cursor.ok()) {
    return {};
  }
  const unsigned magic = readU16(header, 0);
  if (magic != LegacyMagic && magic != WideMagic) {
    return {};
  }
  const std::size_t numberSize = magic == LegacyMagic ? 2 : 4;
  cursor.take(readU16(header, 2));  // the terminal's names
  Sections main =
      takeSections(cursor, numberSize, readU16(header, 4), readU16(header, 6), readU16(header, 8));
  main.Strings = cursor.take(readU16(header, 10));
  if (!cursor.ok()) {
    return {};
  }
  Caps caps = capsFrom(main);
  cursor.align();
  if (cursor.left() < ExtendedHeaderSize) {
    return caps;
  }
  const auto ext = takeExtended(cursor, numberSize);
  if (!ext) {
    return {};
  }
  caps.TrueColor = caps.TrueColor || ext->flagNamed("RGB") || ext->flagNamed("Tc");
  return caps;
}

}  // namespace dravont::term
