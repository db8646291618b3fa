// Multi-line text area: a text with real line breaks, edited with the usual
// editing keys, drawn as a fixed box of Height lines by Width cells with
// soft-wrapped long lines and a prompt at the start of every line. Like the
// single-line input, an untouched text area costs one pointer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "term/key.h"

namespace dravont::widgets {

class TextArea {
 public:
  // The most lines Enter will make; longer texts can still be set.
  static constexpr std::size_t MaxEnterLines = 99;
  // The most lines SetValue keeps.
  static constexpr std::size_t MaxLines = 10000;

  TextArea();
  ~TextArea();
  TextArea(TextArea&&) noexcept;
  TextArea& operator=(TextArea&&) noexcept;
  TextArea(const TextArea&);
  TextArea& operator=(const TextArea&);

  // Replaces the whole text: CR and LF each start a line, a tab becomes four
  // spaces, other control characters are dropped, at most MaxLines lines
  // are kept. The cursor goes to the end.
  void SetValue(std::string_view value);
  // The text, lines joined with "\n".
  std::string Value() const;
  // The same text written over `out`, reusing its storage.
  void CopyValueTo(std::string& out) const;
  // Characters (code points) of that text, line breaks included; kept as the
  // text changes, so it costs nothing to ask.
  std::size_t CharCount() const;

  // Width of the whole view in cells, the prompt included; 80 until set.
  // Below the prompt and line numbers plus two cells, rows keep two cells of
  // text and the view is wider than asked.
  void SetWidth(int cells);
  // Lines of the view; 10 until set, at least 1.
  void SetHeight(int lines);
  void SetShowLineNumbers(bool show);

  void Focus();
  void Blur();
  bool Focused() const;

  // Cursor line and column (in characters) within the text.
  std::size_t Line() const;
  std::size_t Column() const;
  std::size_t LineCount() const;

  // Applies one key; a blurred text area ignores every key. Up and down move
  // by rows as drawn, so they step through a soft-wrapped line. Typed text
  // loses its control characters; pasted text follows SetValue's rules and
  // its lines past MaxLines are dropped (Enter's own limit does not apply).
  void Update(const term::KeyMsg& key);

  // Exactly Height lines of exactly Width cells, each starting with "┃ ", the
  // window scrolled to the cursor's row; the cursor in reverse video, or where
  // the terminal has none a mark before its cell; blurred, the text is drawn
  // faint. Undecodable bytes show as U+FFFD.
  std::string View() const;

 private:
  struct State;
  State& state();
  std::unique_ptr<State> state_;
};

}  // namespace dravont::widgets
