// The compiled-entry parser over entries built byte by byte: both number
// formats, the user-defined section, absent, cancelled and empty values, and
// entries that are cut short or whose counts point past their end.
#include "term/terminfo_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dravont::term {
namespace {

// Standard capabilities by their place in the compiled sections.
constexpr std::size_t Am = 1, Xenl = 4, Colors = 13;
// Sitm is 311, so any draft listing it makes compile write 312 string offsets, every one not
// listed as Absent.
constexpr std::size_t Hpa = 8, Cup = 10, Civis = 13, Cnorm = 16, Dl1 = 22, Bold = 27, Dim = 30,
                      Rev = 34, Smul = 36, Ech = 37, Il1 = 53, Dl = 106, Il = 110, Rep = 121,
                      Sitm = 311;

// put16 stores -1 as ff ff and -2 as fe ff; in a flag byte -2 becomes fe.
constexpr int Absent = -1;
constexpr int Cancelled = -2;

// An entry to compile. Strings not listed are absent; nullopt is cancelled.
struct Draft {
  // Wide selects the four-byte number format; Bools and Numbers are written in index order and may
  // hold Absent or Cancelled.
  bool Wide = false;
  std::string Names = "test|a terminal built by hand";
  std::vector<int> Bools;
  std::vector<int> Numbers;
  std::map<std::size_t, std::optional<std::string>> Strings;
  std::vector<std::pair<std::string, int>> ExtBools;
  std::vector<std::pair<std::string, std::string>> ExtStrings;
};

// Little-endian with only the low 16 bits of v kept, so 0x12345 is written as 45 23.
void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

// In the wide format each number takes four bytes, the high half from an unsigned shift: Absent
// gives ff ff ff ff and 1 << 24 gives 00 00 00 01.
void putNumber(std::string& out, bool wide, int v) {
  put16(out, v);
  if (wide) {
    put16(out, static_cast<int>(static_cast<std::uint32_t>(v) >> 16));
  }
}

// Aligns the next section to an even offset; with the default names, 12 header bytes, 30 name
// bytes and five flags make 47, so one zero byte is added.
void pad(std::string& out) {
  if (out.size() % 2 != 0) {
    out += '\0';
  }
}

// The user-defined section: values, then names, in one string table.
void compileExtended(const Draft& s, std::string& out) {
  // Values come first in the table and names after, each ending in NUL; value offsets count from
  // the table start but name offsets from the first name, so after a value "ab" the first name is
  // at name offset 0 though at table offset 3.
  std::string table;
  std::vector<int> valueOffsets;
  for (const auto& [name, value] : s.ExtStrings) {
    valueOffsets.push_back(static_cast<int>(table.size()));
    table += value + '\0';
  }
  const std::size_t namesStart = table.size();
  std::vector<int> nameOffsets;
  for (const auto& [name, value] : s.ExtBools) {
    nameOffsets.push_back(static_cast<int>(table.size() - namesStart));
    table += name + '\0';
  }
  for (const auto& [name, value] : s.ExtStrings) {
    nameOffsets.push_back(static_cast<int>(table.size() - namesStart));
    table += name + '\0';
  }
  pad(out);
  // Five 16-bit counts: flags, numbers (always 0 here), strings, all offsets (values plus names)
  // and table bytes.
  put16(out, static_cast<int>(s.ExtBools.size()));
  put16(out, 0);
  put16(out, static_cast<int>(s.ExtStrings.size()));
  put16(out, static_cast<int>(valueOffsets.size() + nameOffsets.size()));
  put16(out, static_cast<int>(table.size()));
  // Flag values are written before the padding and the offsets; flag names precede string names in
  // nameOffsets, in the same order.
  for (const auto& [name, value] : s.ExtBools) {
    out += static_cast<char>(value);
  }
  pad(out);
  for (int offset : valueOffsets) {
    put16(out, offset);
  }
  for (int offset : nameOffsets) {
    put16(out, offset);
  }
  out += table;
}

std::string compile(const Draft& s) {
  std::string table;
  // Offsets run up to the highest listed index, so a draft listing only Bold, index 27, still has
  // 28 slots, every other one Absent.
  std::vector<int> offsets(s.Strings.empty() ? 0 : s.Strings.rbegin()->first + 1, Absent);
  for (const auto& [idx, value] : s.Strings) {
    // A nullopt value is recorded as Cancelled and adds nothing to the table, while an empty
    // string still gets a real offset to its lone NUL.
    offsets[idx] = value ? static_cast<int>(table.size()) : Cancelled;
    if (value) {
      table += *value + '\0';
    }
  }
  std::string out;
  // The magic tells the parser which number width follows; the names size includes the trailing
  // NUL.
  put16(out, s.Wide ? 01036 : 0432);
  put16(out, static_cast<int>(s.Names.size() + 1));
  put16(out, static_cast<int>(s.Bools.size()));
  put16(out, static_cast<int>(s.Numbers.size()));
  put16(out, static_cast<int>(offsets.size()));
  put16(out, static_cast<int>(table.size()));
  out += s.Names + '\0';
  for (int b : s.Bools) {
    out += static_cast<char>(b);
  }
  pad(out);
  for (int n : s.Numbers) {
    putNumber(out, s.Wide, n);
  }
  for (int offset : offsets) {
    put16(out, offset);
  }
  out += table;
  if (!s.ExtBools.empty() || !s.ExtStrings.empty()) {
    compileExtended(s, out);
  }
  return out;
}

// Colors becomes the last number and every earlier one is Absent, so withColors(Absent) leaves the
// count absent too.
std::vector<int> withColors(int colors) {
  std::vector<int> numbers(Colors + 1, Absent);
  numbers[Colors] = colors;
  return numbers;
}

// An xterm-like entry with every capability the form looks at.
Draft fullDraft() {
  // Flag indices 1 and 4 are Am and Xenl, which everyCap needs as AutoMargin and NewlineGlitch.
  Draft s;
  s.Bools = {0, 1, 0, 0, 1};
  s.Numbers = withColors(256);
  for (std::size_t idx :
       {Hpa, Cup, Civis, Cnorm, Dl1, Bold, Dim, Rev, Smul, Ech, Il1, Dl, Il, Rep, Sitm}) {
    s.Strings[idx] = "\x1b[x";  // any non-empty sequence will do
  }
  return s;
}

// Requires Found and every capability flag fullDraft provides; Colors and TrueColor are checked
// separately.
bool everyCap(const Caps& c) {
  return c.Found && c.Bold && c.Faint && c.Italic && c.Underline && c.Reverse && c.CursorAddress &&
         c.ColumnAddress && c.CursorVisibility && c.Rep && c.InsertLine && c.DeleteLine &&
         c.EraseChars && c.AutoMargin && c.NewlineGlitch;
}

// The same draft must read the same in both formats; only the wide one can hold 1 << 24, above 16
// bits, and with that count the parser sets TrueColor without any user-defined flag.
TEST(ParseEntryTest, BothNumberFormats) {
  for (bool wide : {false, true}) {
    Draft s = fullDraft();
    s.Wide = wide;
    const Caps caps = ParseEntry(compile(s));
    EXPECT_TRUE(everyCap(caps)) << wide;
    EXPECT_EQ(caps.Colors, 256) << wide;
    EXPECT_FALSE(caps.TrueColor) << wide;
  }
  Draft direct = fullDraft();
  direct.Wide = true;
  direct.Numbers = withColors(1 << 24);
  const Caps caps = ParseEntry(compile(direct));
  EXPECT_EQ(caps.Colors, 1 << 24);
  EXPECT_TRUE(caps.TrueColor);
}

TEST(ParseEntryTest, AbsentCancelledAndEmptyValues) {
  struct Case {
    const char* Name;
    std::vector<int> Numbers;
    std::optional<std::string> BoldValue;
    bool BoldListed;
    int WantColors;
    bool WantBold;
  } cases[] = {
      {"present", withColors(8), "\x1b[1m", true, 8, true},
      {"absent", withColors(Absent), "", false, 0, false},
      {"cancelled", withColors(Cancelled), std::nullopt, true, 0, false},
      {"empty string", withColors(0), "", true, 0, false},
      {"too few numbers", {Absent, 80}, "\x1b[1m", true, 0, true},
  };

  // Cup is listed in every case and must read present whatever Bold or Colors do; Colors reads 0
  // when absent, cancelled, zero or past the numbers written, as in the case with only two
  // numbers.
  for (const auto& c : cases) {
    Draft s;
    s.Numbers = c.Numbers;
    if (c.BoldListed) {
      s.Strings[Bold] = c.BoldValue;
    }
    s.Strings[Cup] = "\x1b[%i%p1%d;%p2%dH";  // move the cursor to row;column
    const Caps caps = ParseEntry(compile(s));
    ASSERT_TRUE(caps.Found) << c.Name;
    EXPECT_EQ(caps.Colors, c.WantColors) << c.Name;
    EXPECT_EQ(caps.Bold, c.WantBold) << c.Name;
    EXPECT_TRUE(caps.CursorAddress) << c.Name;
    EXPECT_FALSE(caps.Italic) << c.Name;
  }
}

// A flag byte is set only when positive: 0 is unset, -2 cancelled.
TEST(ParseEntryTest, FlagBytes) {
  // Only index 1, Am, varies; a cancelled byte is written as fe and must read as unset.
  for (const auto& [byte, want] : {std::pair{0, false}, {1, true}, {2, true}, {Cancelled, false}}) {
    Draft s;
    s.Bools = {0, byte};
    EXPECT_EQ(ParseEntry(compile(s)).AutoMargin, want) << byte;
  }
}

// Either operation of a pair is enough; the cursor must both hide and show.
TEST(ParseEntryTest, AlternativeOperations) {
  // Il1 alone gives InsertLine and Dl alone gives DeleteLine, but Civis without Cnorm leaves
  // CursorVisibility false.
  Draft s;
  s.Strings[Il1] = "\x1b[L";       // insert one line
  s.Strings[Dl] = "\x1b[%p1%dM";   // delete n lines
  s.Strings[Civis] = "\x1b[?25l";  // hide the cursor
  const Caps caps = ParseEntry(compile(s));
  EXPECT_TRUE(caps.InsertLine && caps.DeleteLine);
  EXPECT_FALSE(caps.CursorVisibility);
}

TEST(ParseEntryTest, UserDefinedColourFlags) {
  // TrueColor is expected only from a user-defined flag named exactly RGB or Tc with a positive
  // value; near names, zero, Cancelled or RGB given as a string do not count, and string values
  // stored before the names must not shift the lookup.
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, int>> Bools;
    std::vector<std::pair<std::string, std::string>> Strings;
    bool Want;
  } cases[] = {
      {"RGB", {{"RGB", 1}}, {}, true},
      {"Tc after other flags", {{"AX", 1}, {"XT", 1}, {"Tc", 1}}, {}, true},
      {"RGB after string values",
       {{"RGB", 1}},
       {{"Ms", "\x1b]52;%p1%s\x07"}, {"Se", "\x1b[2 q"}},
       true},
      {"RGB unset", {{"RGB", 0}}, {}, false},
      {"RGB cancelled", {{"RGB", Cancelled}}, {}, false},
      {"other flags only", {{"AX", 1}, {"RG", 1}, {"RGBX", 1}}, {}, false},
      {"RGB as a string", {}, {{"RGB", "8/8/8"}}, false},
  };

  for (const auto& c : cases) {
    // With five flag bytes, "odd" puts 21 bytes before the numbers and needs a pad byte while
    // "even" puts 22 and needs none, which moves where the user-defined section starts.
    for (bool oddNames : {false, true}) {
      Draft s = fullDraft();
      s.Names = oddNames ? "odd" : "even";  // the padding before numbers, or none
      s.ExtBools = c.Bools;
      s.ExtStrings = c.Strings;
      const Caps caps = ParseEntry(compile(s));
      EXPECT_TRUE(everyCap(caps)) << c.Name << oddNames;
      EXPECT_EQ(caps.TrueColor, c.Want) << c.Name << oddNames;
    }
  }
}

// Sets the 16-bit value at `at`.
std::string patched(std::string bytes, std::size_t at, int v) {
  // Overwrites two bytes of the copy in little-endian order; at + 1 must lie inside the string.
  bytes[at] = static_cast<char>(v & 0xff);
  bytes[at + 1] = static_cast<char>((v >> 8) & 0xff);
  return bytes;
}

TEST(ParseEntryTest, MalformedEntriesAreNoEntry) {
  Draft s = fullDraft();
  s.ExtBools = {{"RGB", 1}};
  const std::string good = compile(s);
  // The user-defined header starts at the standard part's size rounded up to even, because
  // compileExtended pads first; its flag count is at +0, string count at +4 and table size at +8.
  const std::size_t extHeader = (compile(fullDraft()).size() + 1) / 2 * 2;
  ASSERT_TRUE(ParseEntry(good).Found);

  struct Case {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"empty", ""},
      {"header only in part", good.substr(0, 11)},
      {"bad magic", patched(good, 0, 0433)},
      {"text", "xterm|not compiled,\n\tam,\n"},
      {"names past the end", patched(good, 2, 0x7fff)},
      {"flags past the end", patched(good, 4, 0xffff)},
      {"numbers past the end", patched(good, 6, 20000)},
      {"strings past the end", patched(good, 8, 20000)},
      {"table past the end", patched(good, 10, good.size())},
      {"user flags past the end", patched(good, extHeader, 0x7fff)},
      {"user strings past the end", patched(good, extHeader + 4, 0x7fff)},
      {"user table past the end", patched(good, extHeader + 8, 0x7fff)},
      {"name outside the table", patched(good, good.size() - 6, 0x7000)},
      {"negative name offset", patched(good, good.size() - 6, Absent)},
      {"bigger than any entry", good + std::string(MaxEntrySize, '\0')},
  };

  // good.size() - 6 is the single name offset, since the table after it holds only RGB and its
  // NUL, 4 bytes; each case must give Found false and Colors 0, so no broken entry yields part of
  // its values.
  for (const auto& c : cases) {
    const Caps caps = ParseEntry(c.Bytes);
    EXPECT_FALSE(caps.Found) << c.Name;
    EXPECT_EQ(caps.Colors, 0) << c.Name;
  }
}

// A string whose offset leaves the table reads as absent; the rest stands.
TEST(ParseEntryTest, StringOutsideTheTableIsAbsent) {
  Draft s = fullDraft();
  const std::string good = compile(s);
  // Header of 12 bytes, names with NUL and the flag bytes, then a pad byte when that sum is odd,
  // then two bytes per number; Bold's slot is Bold * 2 bytes further on.
  std::size_t offsets = 12 + s.Names.size() + 1 + s.Bools.size();
  offsets += offsets % 2 + s.Numbers.size() * 2;
  // Both offsets point past the table, so only Bold reads absent while Italic and the entry as a
  // whole remain.
  for (int offset : {0x7fff, 0x7000}) {
    const Caps caps = ParseEntry(patched(good, offsets + Bold * 2, offset));
    EXPECT_TRUE(caps.Found) << offset;
    EXPECT_FALSE(caps.Bold) << offset;
    EXPECT_TRUE(caps.Italic) << offset;
  }
}

// Cut anywhere, an entry reads as no entry, or, when the cut falls before
// the user-defined section's header is whole, as the standard part alone.
TEST(ParseEntryTest, TruncatedAtEveryLength) {
  Draft s = fullDraft();
  s.ExtBools = {{"AX", 1}, {"RGB", 1}};
  s.ExtStrings = {{"Ss", "\x1b[%p1%d q"}};
  const std::string good = compile(s);
  const Caps whole = ParseEntry(good);
  ASSERT_TRUE(everyCap(whole) && whole.TrueColor);
  const std::size_t standardEnd = compile(fullDraft()).size();
  const std::size_t extHeader = (standardEnd + 1) / 2 * 2;
  for (std::size_t n = 0; n < good.size(); ++n) {
    const Caps caps = ParseEntry(std::string_view(good).substr(0, n));
    // A cut before standardEnd gives no entry; from standardEnd until the 10-byte user header is
    // whole the standard part alone is read; any later cut gives no entry, so TrueColor, which
    // only the RGB flag supplies, never survives.
    const bool standardOnly = n >= standardEnd && n < extHeader + 10;
    EXPECT_EQ(caps.Found, standardOnly) << n;
    EXPECT_FALSE(caps.TrueColor) << n;
  }
}

}  // namespace
}  // namespace dravont::term
