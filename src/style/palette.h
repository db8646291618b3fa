// The terminal palettes behind the 8- and 16-colour profiles: the xterm RGB
// value of every 256-colour palette entry, and for each entry the basic colour
// (0..15, or 0..7 where the terminal has no bright half) a person would take as
// closest, by CIE Lab distance. The tables are computed once, on first use,
// and never change.
#pragma once

#include <cstdint>

namespace dravont::style {

// An sRGB colour with 8-bit channels.
struct Rgb {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
};

// The RGB value xterm shows for a 256-colour palette entry.
Rgb xtermRgb(std::uint8_t index);

// The basic colour (0..7 normal, 8..15 bright) closest in perceived colour to
// the palette entry; entries 0..15 map to themselves.
std::uint8_t nearestBasic(std::uint8_t index);

// The normal basic colour (0..7) closest in perceived colour to the palette
// entry; entries 0..7 map to themselves.
std::uint8_t nearestNormal(std::uint8_t index);

}  // namespace dravont::style
