// Drives the text area with random keys and sizes. After every key the cursor
// lies within the text, the view is exactly Height lines of the same width in
// cells, and the value survives being set again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "key_script.h"
#include "text/utf8.h"
#include "text/width.h"
#include "widgets/text_area.h"

using dravont::fuzz::Check;

namespace {

// Checks the view's shape and returns the width of its lines in cells.
int viewWidth(const std::string& view, int height) {
  int lines = 0;
  int width = -1;
  std::string_view rest = view;
  while (true) {
    const auto nl = rest.find('\n');
    const int w = dravont::text::StringWidth(rest.substr(0, nl));
    Check(width < 0 || w == width);
    width = w;
    ++lines;
    if (nl == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(nl + 1);
  }
  Check(lines == height);
  return width;
}

// The cursor's line and column name a place inside the value.
void checkCursor(const dravont::widgets::TextArea& area, const std::string& value) {
  std::string_view rest = value;
  for (std::size_t i = 0; i < area.Line(); ++i) {
    const auto nl = rest.find('\n');
    Check(nl != std::string_view::npos);
    rest.remove_prefix(nl + 1);
  }
  Check(area.Line() < area.LineCount());
  Check(area.Column() <= dravont::text::CountRunes(rest.substr(0, rest.find('\n'))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dravont::fuzz::KeyScript keys(data, size);
  dravont::widgets::TextArea area;
  const int width = 1 + keys.Byte() % 70;
  const int height = 1 + keys.Byte() % 12;
  area.SetWidth(width);
  area.SetHeight(height);
  area.Focus();
  const int cells = viewWidth(area.View(), height);

  int steps = 0;
  while (!keys.Done() && steps++ < 300) {
    area.Update(keys.Next());
    const std::string value = area.Value();
    checkCursor(area, value);
    Check(viewWidth(area.View(), height) == cells);

    dravont::widgets::TextArea again;
    again.SetValue(value);
    Check(again.Value() == value);
  }
  return 0;
}
