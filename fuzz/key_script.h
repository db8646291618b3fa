// Turns fuzz bytes into a sequence of key messages for the editing widgets:
// each step is a named editing key, a typed character (any bytes, invalid
// UTF-8 included), or a paste of a run of the input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "term/key.h"

namespace dravont::fuzz {

// Every key name the widgets act on, and a few they must ignore.
inline constexpr std::array<std::string_view, 40> EditingKeys = {
    "left",          "right",      "up",        "down",     "home",      "end",        "backspace",
    "delete",        "enter",      "tab",       "ctrl+a",   "ctrl+b",    "ctrl+d",     "ctrl+e",
    "ctrl+f",        "ctrl+h",     "ctrl+k",    "ctrl+n",   "ctrl+p",    "ctrl+t",     "ctrl+u",
    "ctrl+v",        "ctrl+w",     "ctrl+home", "ctrl+end", "ctrl+left", "ctrl+right", "alt+b",
    "alt+f",         "alt+c",      "alt+d",     "alt+l",    "alt+u",     "alt+left",   "alt+right",
    "alt+backspace", "alt+delete", "pgup",      "f2",       "esc",
};

class KeyScript {
 public:
  KeyScript(const std::uint8_t* data, std::size_t size)
      : in_(reinterpret_cast<const char*>(data), size) {}

  bool Done() const { return in_.empty(); }

  // One byte (or none, at the end) from the input.
  std::uint8_t Byte() {
    if (in_.empty()) {
      return 0;
    }
    const auto b = static_cast<std::uint8_t>(in_.front());
    in_.remove_prefix(1);
    return b;
  }

  // The next key: the low bits of a selector byte choose its kind.
  term::KeyMsg Next() {
    const std::uint8_t sel = Byte();
    switch (sel % 4) {
      case 0:
      case 1:
        return term::NamedKey(std::string(EditingKeys[(sel / 4) % EditingKeys.size()]));
      case 2:
        return term::RunesKey(take(1 + sel / 64));
      default:
        return term::PasteKey(take(sel / 4));
    }
  }

 private:
  std::string take(std::size_t n) {
    n = n < in_.size() ? n : in_.size();
    std::string out(in_.substr(0, n));
    in_.remove_prefix(n);
    return out.empty() ? std::string("a") : out;
  }

  std::string_view in_;
};

inline void Check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

}  // namespace dravont::fuzz
