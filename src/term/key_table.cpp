/*
 * Maps terminal input to key names through fixed tables: CSI and SS3 final bytes, ESC [ n ~
 * numbers, and C0 control bytes, each searched by a linear scan in which the first match wins. The
 * decoder pairs a table hit with modsFromParam and modKey, which turn an xterm modifier parameter
 * into a "ctrl+" or "shift+" prefix and an Alt flag.
 */
#include "term/key_table.h"

#include <array>
#include <string>

namespace dravont::term::keys {

namespace {

// CSI finals that name a key; the modifier comes in the second parameter.
// rxvt sends lower-case finals for shifted arrows.
constexpr std::array<LetterKey, 14> CsiLetters{{
    {'A', "up", {}},
    {'B', "down", {}},
    {'C', "right", {}},
    {'D', "left", {}},
    {'H', "home", {}},
    {'F', "end", {}},
    {'P', "f1", {}},
    {'Q', "f2", {}},
    {'S', "f4", {}},
    {'Z', "shift+tab", {}},
    {'a', "up", {true, false, false}},
    {'b', "down", {true, false, false}},
    {'c', "right", {true, false, false}},
    {'d', "left", {true, false, false}},
}};

// SS3 finals; rxvt sends lower-case finals for ctrl+arrows.
constexpr std::array<LetterKey, 14> Ss3Letters{{
    {'A', "up", {}},
    {'B', "down", {}},
    {'C', "right", {}},
    {'D', "left", {}},
    {'H', "home", {}},
    {'F', "end", {}},
    {'P', "f1", {}},
    {'Q', "f2", {}},
    {'R', "f3", {}},
    {'S', "f4", {}},
    {'a', "up", {false, false, true}},
    {'b', "down", {false, false, true}},
    {'c', "right", {false, false, true}},
    {'d', "left", {false, false, true}},
}};

struct NumberKey {
  int Number;
  std::string_view Name;
};

// VT220 and rxvt ESC [ n ~ keys.
constexpr std::array<NumberKey, 28> TildeKeys{{
    {1, "home"}, {2, "insert"}, {3, "delete"}, {4, "end"},  {5, "pgup"}, {6, "pgdown"}, {7, "home"},
    {8, "end"},  {11, "f1"},    {12, "f2"},    {13, "f3"},  {14, "f4"},  {15, "f5"},    {17, "f6"},
    {18, "f7"},  {19, "f8"},    {20, "f9"},    {21, "f10"}, {23, "f11"}, {24, "f12"},   {25, "f13"},
    {26, "f14"}, {28, "f15"},   {29, "f16"},   {31, "f17"}, {32, "f18"}, {33, "f19"},   {34, "f20"},
}};

// Returns a pointer into a static table, so it stays valid for the whole run; null when no entry
// has this final.
const LetterKey* findLetter(const auto& table, char final) {
  for (const auto& key : table) {
    if (key.Final == final) {
      return &key;
    }
  }
  return nullptr;
}

}  // namespace

// The xterm modifier parameter is 1 + a bit mask: 1 shift, 2 alt, 4 ctrl,
// 8 meta (taken as alt).
Mods modsFromParam(int param) {
  // Parameters 0 and 1 both mean no modifier. For param 6 the mask is 5, so Shift (1) and Ctrl (4)
  // are set; mask 10 tests the alt bit 2 and the meta bit 8 together, so param 9 (mask 8) also
  // gives Alt.
  const int mask = param > 1 ? param - 1 : 0;
  return Mods{(mask & 1) != 0, (mask & 10) != 0, (mask & 4) != 0};
}

KeyMsg modKey(std::string_view base, Mods mods) {
  std::string name;
  if (mods.Ctrl) {
    name += "ctrl+";
  }
  // The shift+tab base already carries its shift, so a shift modifier is not added to it a second
  // time.
  if (mods.Shift && base != "shift+tab") {
    name += "shift+";
  }
  name += base;
  // Alt is not spelled into the name here but passed to NamedKey as a flag; Ctrl always comes
  // before Shift, as in "ctrl+shift+left".
  return NamedKey(std::move(name), mods.Alt);
}

std::optional<std::string_view> tildeName(int number) {
  for (const auto& key : TildeKeys) {
    if (key.Number == number) {
      return key.Name;
    }
  }
  return std::nullopt;
}

KeyMsg controlKey(unsigned char b) {
  switch (b) {
    case 0x00:
      return NamedKey("ctrl+@");
    case 0x09:
      return NamedKey("tab");
    case 0x0a:
    case 0x0d:
      return NamedKey("enter");
    case 0x1c:
      return NamedKey("ctrl+\\");
    case 0x1d:
      return NamedKey("ctrl+]");
    case 0x1e:
      return NamedKey("ctrl+^");
    case 0x1f:
      return NamedKey("ctrl+_");
    case 0x7f:
      return NamedKey("backspace");
    default:
      // Bytes 0x01 to 0x1a map to letters: 0x01 gives "ctrl+a" and 0x08 gives "ctrl+h", while
      // 0x09, 0x0a and 0x0d were already taken above.
      return NamedKey(std::string("ctrl+") + static_cast<char>('a' + b - 1));
  }
}

const LetterKey* csiLetter(char final) {
  return findLetter(CsiLetters, final);
}

const LetterKey* ss3Letter(char final) {
  return findLetter(Ss3Letters, final);
}

}  // namespace dravont::term::keys
