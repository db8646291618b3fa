// The key decoder's tables: which escape sequences and control bytes name
// which keys, and how xterm modifier parameters turn into "ctrl+", "shift+"
// and "alt+" names. Kept apart from the decoding so the tables read as tables.
#pragma once

#include <optional>
#include <string_view>

#include "term/key.h"

namespace dravont::term::keys {

struct Mods {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
};

// A key named by the final byte of a CSI or SS3 sequence, with the modifiers
// that final implies by itself.
struct LetterKey {
  char Final;
  std::string_view Name;
  Mods Base;
};

// The modifiers of an xterm modifier parameter (none for 0 or 1).
Mods modsFromParam(int param);
// The key `base` with `mods`: "ctrl+shift+left", and "alt+" in front for Alt.
KeyMsg modKey(std::string_view base, Mods mods);
// The key a CSI final names, or null.
const LetterKey* csiLetter(char final);
// The key an SS3 final names, or null.
const LetterKey* ss3Letter(char final);
// The key of an ESC [ n ~ sequence, or nullopt for an unknown number.
std::optional<std::string_view> tildeName(int number);
// The name of a C0 control byte (not Escape) or DEL.
KeyMsg controlKey(unsigned char b);

}  // namespace dravont::term::keys
