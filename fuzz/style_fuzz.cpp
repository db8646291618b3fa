// Renders random (printable) texts with random styles. The block must come
// out rectangular, every line as wide as the widest, and its SGR sequences
// whole: no sequence cut and no stray control character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "escape_check.h"
#include "key_script.h"
#include "style/style.h"
#include "text/utf8.h"
#include "text/width.h"

using dravont::fuzz::Check;
namespace style = dravont::style;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dravont::fuzz::KeyScript in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t pads = in.Byte();
  style::SetProfile(static_cast<style::Profile>(flags % 4));
  style::Style s;
  if (flags & 4) {
    s.Foreground = style::Color{in.Byte()};
  }
  if (flags & 8) {
    s.Background = style::Color{in.Byte()};
  }
  s.Bold = flags & 16;
  s.Italic = flags & 32;
  s.Underline = flags & 64;
  s.Border = flags & 128;
  s.PaddingLeft = pads % 4;
  s.PaddingRight = pads / 4 % 4;
  s.PaddingTop = pads / 16 % 2;
  s.MarginTop = pads / 32 % 2;
  s.Faint = pads & 64;
  s.Reverse = pads & 128;

  std::string raw;
  while (!in.Done()) {
    raw.push_back(static_cast<char>(in.Byte()));
  }
  const std::string text = dravont::text::Printable(raw, true);
  const std::string out = s.Render(text);

  std::string visible;
  Check(dravont::fuzz::visibleLines(out, &visible));
  // Margins are empty lines; every other line is as wide as the block.
  int width = -1;
  std::string_view rest = visible;
  while (true) {
    const auto nl = rest.find('\n');
    const int w = dravont::text::StringWidth(rest.substr(0, nl));
    if (w > 0 || width == 0) {
      Check(width < 0 || w == width || width == 0);
      if (width <= 0) {
        width = w;
      }
    }
    if (nl == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(nl + 1);
  }
  return 0;
}
