// Reads the capabilities the form needs out of a compiled terminfo entry: the
// bytes of the file, read in place, without copying the entry or allocating.
// Both compiled formats are understood (16-bit and 32-bit numbers), with the
// user-defined section that carries the 24-bit colour flags. The bytes may
// come from anywhere, so every count and offset is checked against them: an
// entry whose sections run past its end, or whose user-defined strings or
// names leave their table, reads as no entry at all; a standard string whose
// offset leaves the table reads as absent, and the rest of the entry stands.
#pragma once

#include <cstddef>
#include <string_view>

#include "term/caps.h"

namespace dravont::term {

// The largest compiled entry the terminal libraries write; a bigger file is
// not an entry.
inline constexpr std::size_t MaxEntrySize = 32768;

// The capabilities in the compiled entry `bytes`; Found is false when the
// bytes are not one whole, well-formed entry.
Caps ParseEntry(std::string_view bytes);

}  // namespace dravont::term
