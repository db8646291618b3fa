// Draws a sequence of random frames (printable text with whole SGR sequences)
// at random sizes. Every line the frame writer sends must fit the width, and
// no escape sequence of the frame may be cut where a line is truncated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "escape_check.h"
#include "key_script.h"
#include "term/renderer.h"
#include "text/utf8.h"
#include "text/width.h"

using dravont::fuzz::Check;

namespace {

// A frame: printable text from the input with SGR sequences spliced in.
std::string randomFrame(dravont::fuzz::KeyScript& in) {
  std::string raw;
  const std::size_t len = in.Byte();
  for (std::size_t i = 0; i < len && !in.Done(); ++i) {
    raw.push_back(static_cast<char>(in.Byte()));
  }
  // Frames are made of styled blocks, which hold spaces where a tab was.
  std::string text = dravont::text::Printable(raw, true);
  std::replace(text.begin(), text.end(), '\t', ' ');
  std::string frame;
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.push_back(text[i]);
    // Only after a whole code point, never inside one.
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xc0) != 0x80 && text[i] % 7 == 0) {
      frame += "\x1b[1;38;5;" + std::to_string(static_cast<unsigned char>(text[i])) +
               "m";  // bold, colour
    }
  }
  return frame + "\x1b[0m";  // reset
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dravont::fuzz::KeyScript in(data, size);
  dravont::term::Renderer renderer;
  while (!in.Done()) {
    const std::uint8_t op = in.Byte();
    const int width = 1 + in.Byte() % 100;
    const int height = 1 + in.Byte() % 40;
    if (op % 8 == 0) {
      renderer.Repaint();
    } else if (op % 8 == 1) {
      renderer.Reset();
    }
    const std::string out = renderer.Render(randomFrame(in), width, height);
    std::string visible;
    Check(dravont::fuzz::visibleLines(out, &visible));
    std::string_view rest = visible;
    while (!rest.empty()) {
      const auto nl = rest.find('\n');
      Check(dravont::text::StringWidth(rest.substr(0, nl)) <= width);
      if (nl == std::string_view::npos) {
        break;
      }
      rest.remove_prefix(nl + 1);
    }
  }
  (void)renderer.Release();
  return 0;
}
