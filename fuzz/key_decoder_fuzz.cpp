// Feeds random bytes to the key decoder in random splits. Besides not
// crashing, the keys must not depend on where the reads were split, and every
// key must be well formed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "term/key_decoder.h"
#include "text/utf8.h"

namespace {

using dravont::term::KeyDecoder;
using dravont::term::KeyKind;
using dravont::term::KeyMsg;

void check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

bool validUtf8(std::string_view s) {
  while (!s.empty()) {
    const auto d = dravont::text::DecodeRune(s);
    if (!d.Valid) {
      return false;
    }
    s.remove_prefix(d.Size);
  }
  return true;
}

void checkKey(const KeyMsg& key) {
  check(!key.Name.empty());
  if (key.Paste) {
    return;
  }
  if (key.Kind == KeyKind::Named) {
    check(key.Text.empty());
  } else {
    check(validUtf8(key.Text) && dravont::text::CountRunes(key.Text) == 1);
  }
}

void append(std::vector<KeyMsg>& all, std::vector<KeyMsg> keys) {
  for (auto& key : keys) {
    checkKey(key);
    all.push_back(std::move(key));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  // The first byte seeds the split lengths; the rest is the input.
  unsigned seed = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  KeyDecoder whole;
  std::vector<KeyMsg> once;
  append(once, whole.Feed(input));
  append(once, whole.Timeout());

  KeyDecoder split;
  std::vector<KeyMsg> pieces;
  std::size_t pos = 0;
  while (pos < input.size()) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t len = 1 + (seed >> 16) % 7;
    append(pieces, split.Feed(input.substr(pos, len)));
    pos += len;
  }
  append(pieces, split.Timeout());

  check(once.size() == pieces.size());
  for (std::size_t i = 0; i < once.size(); ++i) {
    check(once[i].Name == pieces[i].Name && once[i].Text == pieces[i].Text);
  }

  // Timeouts at random points must never leave the decoder stuck.
  KeyDecoder timed;
  for (std::size_t i = 0; i < input.size(); ++i) {
    timed.Feed(input.substr(i, 1));
    if ((seed >> (i % 16)) & 1) {
      timed.Timeout();
    }
  }
  timed.Timeout();
  check(!timed.Pending());
  return 0;
}
