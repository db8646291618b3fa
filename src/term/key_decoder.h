// The key decoder turns the bytes a terminal sends into named keys. It is a
// pure state machine: bytes go in through Feed, keys come out, and a key or
// character split across reads is kept until it is whole. A lone Escape is
// ambiguous (the key itself, or the start of a sequence), so it stays pending
// until the caller says the Escape delay has run out. Sequences it does not
// know (mouse and focus reports, cursor-position reports, unknown finals) are
// dropped whole and never leak as typed characters; invalid UTF-8 becomes
// U+FFFD. A bracketed paste comes out as one paste key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "term/key.h"

namespace dravont::term {

class KeyDecoder {
 public:
  // Decodes `bytes` after whatever was pending; returns the keys now complete.
  std::vector<KeyMsg> Feed(std::string_view bytes);

  // The Escape delay has run out: whatever is pending is decoded as it stands.
  std::vector<KeyMsg> Timeout();

  // True while an incomplete sequence or a lone Escape waits for more bytes
  // (not while inside a paste, which has no time limit).
  bool Pending() const;

 private:
  void decode(bool final, std::vector<KeyMsg>& out);
  bool decodePaste(std::vector<KeyMsg>& out);

  std::string buf_;
  bool inPaste_ = false;
  std::string paste_;
};

}  // namespace dravont::term
