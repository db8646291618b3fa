// UTF-8 and Unicode helpers over std::string. Text in this program is UTF-8
// that may hold invalid bytes; every helper passes such bytes through
// unchanged (or, for the display helpers, shows them as U+FFFD) and never
// fails. Lengths are counted in code points unless a name says otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dravont::text {

// The code point that stands for an undecodable byte.
inline constexpr char32_t ReplacementChar = 0xFFFD;

// One decoding step: the code point at the start of `s` and how many bytes it
// took. An invalid or truncated sequence decodes as one byte with `Valid`
// false and `Rune` set to U+FFFD.
struct Decoded {
  char32_t Rune;
  std::size_t Size;
  bool Valid;
};

// Decodes the first code point of a non-empty `s`.
Decoded DecodeRune(std::string_view s);

// Appends the UTF-8 form of `rune` to `out`.
void AppendRune(std::string& out, char32_t rune);

// The UTF-8 form of one code point.
std::string EncodeRune(char32_t rune);

// Number of code points; each invalid byte counts as one.
std::size_t CountRunes(std::string_view s);

// Byte offset of the code point with index `runeIdx` (or s.size() past the end).
std::size_t RuneOffset(std::string_view s, std::size_t runeIdx);

// True for the characters with the Unicode White_Space property.
bool IsSpace(char32_t rune);

// `s` without leading and trailing Unicode white space.
std::string_view TrimSpace(std::string_view s);

// Lower case by Unicode simple case mapping; invalid bytes are kept.
std::string ToLower(std::string_view s);

// Upper case by Unicode simple case mapping; invalid bytes are kept.
std::string ToUpper(std::string_view s);

// The simple case-folded form of one code point.
char32_t FoldRune(char32_t rune);

// Case-insensitive equality under Unicode simple case folding.
bool EqualFold(std::string_view a, std::string_view b);

// True for C0 controls, DEL and C1 controls.
bool IsControl(char32_t rune);

// `s` made safe to draw: every control character (C0, DEL, C1) and every
// invalid byte becomes U+FFFD, except line feeds when `keepNewlines` is set
// and tabs, which the styling turns into spaces.
std::string Printable(std::string_view s, bool keepNewlines = false);

}  // namespace dravont::text
