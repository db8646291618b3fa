// Code-point helpers shared by the editing widgets. The widgets edit text as
// code points, so an undecodable byte is carried as the lone surrogate
// U+DC00+byte: valid UTF-8 never produces one, so the byte comes back
// unchanged from encodeRunes and the widget's value keeps what it was given.
// Drawing helpers turn such bytes and every control character but the tab
// into U+FFFD; a tab is drawn as one space.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dravont::widgets {

// `s` as code points; undecodable bytes become lone surrogates.
std::u32string decodeRunes(std::string_view s);

// Appends the UTF-8 form of `runes` to `out`, lone surrogates as their byte.
void appendRunes(std::string& out, std::u32string_view runes);

// The UTF-8 form of `runes`.
std::string encodeRunes(std::u32string_view runes);

// Reads `runes` again from their bytes, so that carried bytes an edit has put
// side by side become the character they now spell, as the value will read
// once exported or set again; `pos`, a character index, keeps its place.
// A control character spelled that way is dropped, as typed ones are.
void rejoinCarriedBytes(std::u32string& runes, std::size_t& pos);

// Removes the control characters from `runes`, `pos` keeping its place;
// false when there were none.
bool dropControls(std::u32string& runes, std::size_t& pos);

// Cells the rune takes as drawn by appendDrawn.
int drawnWidth(char32_t rune);

// Appends the rune as it may be sent to a terminal: a tab as a space, other
// control characters and carried bytes as U+FFFD.
void appendDrawn(std::string& out, char32_t rune);

// Word boundaries: a word is a run of characters that are not white space.
// Start of the word before `pos`: skips white space, then the word.
std::size_t wordStartBefore(std::u32string_view s, std::size_t pos);
// End of the word after `pos`: skips white space, then the word.
std::size_t wordEndAfter(std::u32string_view s, std::size_t pos);

bool isWordSpace(char32_t rune);

// True when the terminal has no reverse video, so the text cursor is shown by
// CursorMark, drawn in the text before the character at the insertion point.
bool cursorAsMark();

// The insertion point on a terminal without reverse video; one cell.
inline constexpr std::string_view CursorMark = "|";

// Reverse video around `glyph` (the text cursor), plain where the terminal
// has no reverse video.
void appendReversed(std::string& out, std::string_view glyph);

// Appends `glyph` (`width` cells) to a row whose `cells` are counted, as the
// text cursor when `cursor` is set: in reverse video, or after CursorMark.
// False, with nothing more appended, when the glyph would pass `limit`.
bool appendCursorCell(std::string& out, int& cells, int limit, std::string_view glyph, int width,
                      bool cursor);

// Faint text around `text`, plain where the terminal has no faint text.
void appendFaint(std::string& out, std::string_view text);

}  // namespace dravont::widgets
