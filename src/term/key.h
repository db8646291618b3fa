// The key message: one key press, or one bracketed paste, as the form and its
// widgets receive it. Keys are matched by `Name` alone; widgets also look at
// the typed text and the flags.
#pragma once

#include <string>

namespace dravont::term {

enum class KeyKind {
  Runes,  // one or more typed (or pasted) characters, in `Text`
  Named,  // a special key or combination ("enter", "ctrl+c", "f2", ...)
};

struct KeyMsg {
  KeyKind Kind = KeyKind::Named;
  // The name the form compares with fixed strings: the character itself
  // (" " for the space bar), a special key's name, "alt+" in front when Alt
  // was held, or the pasted text in square brackets.
  std::string Name;
  // The characters typed or pasted (UTF-8); empty for named keys.
  std::string Text;
  bool Alt = false;
  bool Paste = false;
};

// A named key such as "enter" or "ctrl+left"; with `alt`, "alt+" goes in front.
inline KeyMsg NamedKey(std::string name, bool alt = false) {
  KeyMsg key;
  key.Kind = KeyKind::Named;
  key.Alt = alt;
  key.Name = alt ? "alt+" + name : std::move(name);
  return key;
}

// Typed characters; with `alt`, "alt+" goes in front of the name.
inline KeyMsg RunesKey(std::string text, bool alt = false) {
  KeyMsg key;
  key.Kind = KeyKind::Runes;
  key.Alt = alt;
  key.Name = alt ? "alt+" + text : text;
  key.Text = std::move(text);
  return key;
}

// A bracketed paste: named by its text in square brackets, so it never
// equals a key name.
inline KeyMsg PasteKey(std::string text) {
  KeyMsg key;
  key.Kind = KeyKind::Runes;
  key.Paste = true;
  key.Name = "[" + text + "]";
  key.Text = std::move(text);
  return key;
}

}  // namespace dravont::term
