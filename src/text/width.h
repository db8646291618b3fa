// Terminal cell widths, measured over grapheme clusters: East Asian wide and
// emoji-presentation characters take two cells, combining marks and
// zero-width characters none. A cluster of several visible code points (an
// emoji joined with ZWJ, a flag) takes the cells of all of them, as terminals
// that lay text out by code point draw it and as the editing widgets count
// it, so frames around such text stay aligned. Escape sequences embedded in
// styled text take no cells.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dravont::text {

// True when `s` starts with a printable ASCII character that nothing after
// it joins (the next byte, if any, is ASCII too): a cluster of one byte and
// one cell, known without decoding.
bool LoneAscii(std::string_view s);

// Cells taken by one code point on its own (0, 1 or 2).
int RuneWidth(char32_t rune);

// True for the code points measured and split without the Unicode tables:
// those below the combining marks, and the box, arrow and shape characters
// the form is drawn with. Two of them in a row always fall in two clusters
// (but CR LF), and each takes one cell (but controls and the soft hyphen).
bool TableFree(char32_t rune);

// The length of the cluster at the start of `s` (which is not an escape
// sequence) when it is one table-free code point that nothing after it joins
// (a precomposed letter, a piece of the frame), with its cells in `cells`;
// 0 when the cluster needs the tables. Such a cluster is never disputed.
std::size_t LoneTableFree(std::string_view s, int* cells);

// Length in bytes of the escape sequence or grapheme cluster at the start of
// `s` (0 when `s` is empty); its cells go to `cells` (0 for an escape).
std::size_t NextCluster(std::string_view s, int* cells);

// True when terminals disagree on the cells `cluster` takes: emoji joined
// with ZWJ, emoji with VS16, regional-indicator flags, and East Asian
// ambiguous symbols that CJK terminals draw wide.
bool DisputedWidth(std::string_view cluster);

// Cells taken by `s`, counted over grapheme clusters; escape sequences
// (CSI, OSC and two-byte ESC forms) count for nothing.
int StringWidth(std::string_view s);

// Length in bytes of the escape sequence at the start of `s`, or 0 when `s`
// does not start with ESC. An unfinished sequence runs to the end of `s`.
std::size_t EscapeLength(std::string_view s);

// The longest prefix of `s` that fits in `cells`, never splitting a grapheme
// cluster or an escape sequence; escape sequences after the cut are kept so
// that styling still resets. Returns the prefix and, through `usedCells`, its width.
std::string TruncateToWidth(std::string_view s, int cells, int* usedCells = nullptr);

// `s` without its escape sequences.
std::string StripEscapes(std::string_view s);

}  // namespace dravont::text
