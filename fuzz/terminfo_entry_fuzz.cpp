// Feeds random bytes to the compiled-entry parser as a terminfo file. Besides
// reading only inside the bytes (the sanitizers watch that), an entry that is
// not well formed must read as no entry at all, and a well-formed one must
// give a colour count that is not negative.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "term/terminfo_entry.h"

namespace {

void check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

bool isEmpty(const dravont::term::Caps& c) {
  return !c.Found && c.Colors == 0 && !c.TrueColor && !c.Bold && !c.Faint && !c.Italic &&
         !c.Underline && !c.Reverse && !c.CursorAddress && !c.ColumnAddress &&
         !c.CursorVisibility && !c.Rep && !c.InsertLine && !c.DeleteLine && !c.EraseChars &&
         !c.AutoMargin && !c.NewlineGlitch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const dravont::term::Caps caps = dravont::term::ParseEntry(bytes);
  check(caps.Found || isEmpty(caps));
  check(caps.Colors >= 0);
  check(!caps.TrueColor || caps.Found);
  return 0;
}
