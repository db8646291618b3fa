// Terminal text styling: a style is a set of optional properties (colours,
// attributes, a rounded border, padding, margins) that Render applies to a
// text, giving the text wrapped in SGR sequences and framed. The colour
// profile is a process-wide setting read at Render time, so styles can be
// built before the terminal's capability is known. Beside the colours, the
// terminal's attributes (bold, italic, ...) are a process-wide setting too: a
// style asks only for those the terminal shows, so none turns into another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravont::style {

// What the terminal can show.
enum class Profile {
  NoColor,    // no colour; only the attributes the terminal shows
  Ansi8,      // the 8 normal basic colours, none of the bright ones
  Ansi16,     // the 16 basic colours
  Ansi256,    // the 256-colour palette
  TrueColor,  // full colour; palette indexes are written as they are
};

// Attributes a terminal can show, as bits of a mask.
using Attrs = std::uint8_t;
inline constexpr Attrs AttrBold = 1U << 0U;
inline constexpr Attrs AttrFaint = 1U << 1U;
inline constexpr Attrs AttrItalic = 1U << 2U;
inline constexpr Attrs AttrUnderline = 1U << 3U;
inline constexpr Attrs AttrReverse = 1U << 4U;
inline constexpr Attrs AllAttrs = AttrBold | AttrFaint | AttrItalic | AttrUnderline | AttrReverse;

// Sets the profile every later Render follows: with colours every attribute
// shows, without colours none does.
void SetProfile(Profile profile);

// Sets the profile and the attributes the terminal shows.
void SetProfile(Profile profile, Attrs attrs);

// The profile in force.
Profile CurrentProfile();

// The attributes in force.
Attrs CurrentAttrs();

// True when the terminal shows every attribute of `attrs`.
bool Shows(Attrs attrs);

// An entry of the 256-colour palette.
struct Color {
  std::uint8_t Index = 0;
};

struct Style {
  std::optional<Color> Foreground{};
  std::optional<Color> Background{};
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Faint = false;
  bool Reverse = false;
  bool Border = false;  // rounded, all four sides
  std::optional<Color> BorderColor{};
  int PaddingTop = 0;
  int PaddingBottom = 0;
  int PaddingLeft = 0;
  int PaddingRight = 0;
  int MarginTop = 0;
  int MarginBottom = 0;
  // Without colours, reverse video stands in for the background: for the bars
  // whose colour is what tells a state apart.
  bool MonoReverse = false;

  // The text with this style applied: tabs as four spaces, CRLF as LF, every
  // line wrapped in the style's SGR and reset, padding in the background
  // colour, lines filled to the widest, the border, then the margins.
  std::string Render(std::string_view text) const;
};

// The SGR sequence that opens the style's colours and attributes under the
// current profile and attributes; empty when there is nothing to set.
std::string OpenSequence(const Style& style);

// Joins blocks side by side, each line of the result being the blocks' lines
// in order; shorter blocks are centred vertically and filled with spaces to
// their own width.
std::string JoinHorizontalCenter(const std::vector<std::string>& blocks);

// The SGR reset.
inline constexpr std::string_view Reset = "\x1b[0m";

}  // namespace dravont::style
