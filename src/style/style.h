// Terminal text styling: a style is a set of optional properties (colours,
// attributes, a rounded border, padding, margins) that Render applies to a
// text, giving the text wrapped in SGR sequences and framed. The colour
// profile is a process-wide setting read at Render time, so styles can be
// built before the terminal's capability is known.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravont::style {

// What the terminal can show.
enum class Profile {
  NoColor,    // no escape sequences at all
  Ansi16,     // the 16 basic colours
  Ansi256,    // the 256-colour palette
  TrueColor,  // full colour; palette indexes are written as they are
};

// Sets the profile every later Render follows.
void SetProfile(Profile profile);

// The profile in force.
Profile CurrentProfile();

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

  // The text with this style applied: tabs as four spaces, CRLF as LF, every
  // line wrapped in the style's SGR and reset, padding in the background
  // colour, lines filled to the widest, the border, then the margins.
  std::string Render(std::string_view text) const;
};

// The SGR sequence that opens the style's colours and attributes under the
// current profile; empty when there is nothing to set.
std::string OpenSequence(const Style& style);

// Joins blocks side by side, each line of the result being the blocks' lines
// in order; shorter blocks are centred vertically and filled with spaces to
// their own width.
std::string JoinHorizontalCenter(const std::vector<std::string>& blocks);

// The SGR reset.
inline constexpr std::string_view Reset = "\x1b[0m";

}  // namespace dravont::style
