// Drives the single-line input with random keys, widths, limits and echo modes.
// After every key the cursor lies within the text, the view keeps its width in
// cells, the limit holds, and the value survives being set again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "key_script.h"
#include "text/utf8.h"
#include "text/width.h"
#include "widgets/text_input.h"

using dravont::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dravont::fuzz::KeyScript keys(data, size);
  dravont::widgets::TextInput input;
  const int width = 1 + keys.Byte() % 60;
  const std::size_t limit = keys.Byte() % 40;
  const std::uint8_t flags = keys.Byte();
  input.SetWidth(width);
  input.SetCharLimit(limit);
  if (flags & 1) {
    input.SetEchoMode(dravont::widgets::EchoMode::Password);
  }
  if (flags & 2) {
    input.SetPlaceholder("Escriba aquí");
  }
  input.SetPrompt("> ");
  input.Focus();
  const int cells = dravont::text::StringWidth(input.View());

  int steps = 0;
  while (!keys.Done() && steps++ < 400) {
    input.Update(keys.Next());
    const std::string value = input.Value();
    const std::size_t runes = dravont::text::CountRunes(value);
    Check(input.Position() <= runes);
    Check(limit == 0 || runes <= limit);
    Check(dravont::text::StringWidth(input.View()) == cells);

    dravont::widgets::TextInput again;
    again.SetCharLimit(limit);
    again.SetValue(value);
    Check(again.Value() == value);
  }
  return 0;
}
