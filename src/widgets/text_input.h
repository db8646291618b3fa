// Single-line text input: a value edited with the usual line-editing keys,
// an optional placeholder, a character limit, a width in cells with
// sideways scrolling, hidden echo, focus and blur. An untouched input costs
// one pointer: its state is made the first time something is set on it, so a
// form can hold one per field whatever its size.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "term/key.h"

namespace dravont::widgets {

enum class EchoMode {
  Normal,    // characters as typed
  Password,  // every character as the echo character
};

class TextInput {
 public:
  TextInput();
  ~TextInput();
  TextInput(TextInput&&) noexcept;
  TextInput& operator=(TextInput&&) noexcept;
  TextInput(const TextInput&);
  TextInput& operator=(const TextInput&);

  // Replaces the text, cut to the character limit; the cursor goes to its end.
  void SetValue(std::string_view value);
  // The whole text.
  std::string Value() const;

  void SetPlaceholder(std::string_view placeholder);
  // Maximum number of characters (code points); 0 means none.
  void SetCharLimit(std::size_t limit);
  // Width of the visible text in cells, not counting the prompt and cursor;
  // 20 until set, at least 1.
  void SetWidth(int cells);
  void SetEchoMode(EchoMode mode);
  void SetEchoCharacter(char32_t echo);
  void SetPrompt(std::string_view prompt);

  void Focus();
  void Blur();
  bool Focused() const;

  // Cursor position in characters from the start of the text.
  std::size_t Position() const;
  void SetPosition(std::size_t pos);

  // Applies one key; a blurred input ignores every key. Typed and pasted
  // text loses its control characters (line breaks too) and is cut to the
  // limit. In password mode word moves and deletes reach the text's ends.
  void Update(const term::KeyMsg& key);

  // One line: the prompt, the visible part of the text (or the placeholder),
  // the cursor cell in reverse video while focused (where the terminal has no
  // reverse video, a mark before that cell, the line keeping its width), then
  // spaces up to the width. A tab shows as a space; other control characters
  // and undecodable bytes of the text show as U+FFFD.
  std::string View() const;

 private:
  struct State;
  State& state();
  std::unique_ptr<State> state_;
};

}  // namespace dravont::widgets
