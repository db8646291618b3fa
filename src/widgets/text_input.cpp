/*
 * Holds the input's state in an InputState reached through a lazily created pointer, and edits and
 * draws it. Update matches a key's name in bindings and runs the Action through apply, or inserts
 * typed or pasted text; it then calls rejoinCarriedBytes and fixOffset. Setters that change what
 * fits on the line also call fixOffset, so the rule Offset <= Pos <= Value.size() holds. View
 * draws the prompt, then the placeholder or the text from Offset with its cursor cell, padded to
 * Width + 1 cells.
 */
#include "widgets/text_input.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"
#include "widgets/runes.h"

namespace dravont::widgets {

namespace {

struct InputState {
  std::u32string Value;
  std::u32string Placeholder;
  std::u32string Prompt = U"> ";
  std::size_t CharLimit = 0;  // 0: no limit
  int Width = 20;             // cells of text, the cursor cell not counted
  EchoMode Echo = EchoMode::Normal;
  char32_t EchoChar = U'*';
  bool Focused = false;
  std::size_t Pos = 0;     // cursor, in characters
  std::size_t Offset = 0;  // first visible character
};

using State = InputState;

enum class Action {
  Right,
  Left,
  WordRight,
  WordLeft,
  Backspace,
  Delete,
  DeleteWordBefore,
  DeleteWordAfter,
  DeleteBefore,
  DeleteAfter,
  Home,
  End,
  Nothing,
};

struct Binding {
  std::string_view Name;
  Action Act;
};

// Update searches this table in order and uses the first name that matches. Mapping ctrl+v to
// Nothing means the key is consumed here and never reaches the typed-text branch.
constexpr std::array bindings{
    Binding{"right", Action::Right},
    Binding{"ctrl+f", Action::Right},
    Binding{"left", Action::Left},
    Binding{"ctrl+b", Action::Left},
    Binding{"alt+right", Action::WordRight},
    Binding{"ctrl+right", Action::WordRight},
    Binding{"alt+f", Action::WordRight},
    Binding{"alt+left", Action::WordLeft},
    Binding{"ctrl+left", Action::WordLeft},
    Binding{"alt+b", Action::WordLeft},
    Binding{"backspace", Action::Backspace},
    Binding{"ctrl+h", Action::Backspace},
    Binding{"delete", Action::Delete},
    Binding{"ctrl+d", Action::Delete},
    Binding{"alt+backspace", Action::DeleteWordBefore},
    Binding{"ctrl+w", Action::DeleteWordBefore},
    Binding{"alt+delete", Action::DeleteWordAfter},
    Binding{"alt+d", Action::DeleteWordAfter},
    Binding{"ctrl+u", Action::DeleteBefore},
    Binding{"ctrl+k", Action::DeleteAfter},
    Binding{"home", Action::Home},
    Binding{"ctrl+a", Action::Home},
    Binding{"end", Action::End},
    Binding{"ctrl+e", Action::End},
    // No clipboard: a paste arrives from the terminal as its own message.
    Binding{"ctrl+v", Action::Nothing},
};

// View draws from this when no state has been made, so showing an untouched input never allocates;
// it uses the "> " prompt and a width of 20.
const State& defaults() {
  static const State state;
  return state;
}

int glyphWidth(const State& s, char32_t rune) {
  return drawnWidth(s.Echo == EchoMode::Password ? s.EchoChar : rune);
}

// Cells the text part of the line holds: the text region plus the cursor cell.
int lineCells(const State& s) {
  return s.Width + 1;
}

// Keeps the cursor on screen and, when the end of the text is in view, the
// region filled from the left, so deleting at the end scrolls back.
void fixOffset(State& s) {
  s.Pos = std::min(s.Pos, s.Value.size());
  s.Offset = std::min(s.Offset, s.Pos);
  // The cursor cell is as wide as the character under it, or one cell when the cursor is past the
  // end.
  int need = s.Pos < s.Value.size() ? glyphWidth(s, s.Value[s.Pos]) : 1;
  for (std::size_t i = s.Offset; i < s.Pos; ++i) {
    need += glyphWidth(s, s.Value[i]);
  }
  // The window shrinks from the left until the cursor fits. For example, with Width 4 (five cells)
  // and seven narrow characters, cursor at the end: need is 8, so Offset moves to 3 and need drops
  // to 5.
  while (need > lineCells(s) && s.Offset < s.Pos) {
    need -= glyphWidth(s, s.Value[s.Offset++]);
  }
  int tail = 1;  // the cursor cell after the last character
  // Counting stops once the tail is too long to fit, because only whether it fits matters.
  for (std::size_t i = s.Offset; i < s.Value.size() && tail <= lineCells(s); ++i) {
    tail += glyphWidth(s, s.Value[i]);
  }
  // This back-fills from the left. Deleting "fg" from that example leaves Pos 5 and Offset 3, with
  // tail 3. Adding c and b brings it to 5 and Offset to 1; adding a would make 6, so it stops.
  while (s.Offset > 0 && tail + glyphWidth(s, s.Value[s.Offset - 1]) <= lineCells(s)) {
    tail += glyphWidth(s, s.Value[--s.Offset]);
  }
}

// npos means no limit, so the resize in insert keeps every character.
std::size_t room(const State& s) {
  if (s.CharLimit == 0) {
    return std::u32string::npos;
  }
  return s.CharLimit > s.Value.size() ? s.CharLimit - s.Value.size() : 0;
}

// Typed or pasted characters at the cursor: line breaks and other control
// characters are dropped, and what does not fit the limit is cut.
void insert(State& s, std::string_view typed) {
  std::u32string runes = decodeRunes(typed);
  std::erase_if(runes, [](char32_t r) { return text::IsControl(r); });
  runes.resize(std::min(runes.size(), room(s)));
  s.Value.insert(s.Pos, runes);
  s.Pos += runes.size();
}

// The cursor always lands at the left end of the removed span.
void erase(State& s, std::size_t from, std::size_t to) {
  s.Value.erase(from, to - from);
  s.Pos = from;
}

// In password mode word moves go to the ends, so the spaces of a hidden
// text never show through the cursor.
std::size_t wordLeft(const State& s) {
  return s.Echo == EchoMode::Password ? 0 : wordStartBefore(s.Value, s.Pos);
}

std::size_t wordRight(const State& s) {
  return s.Echo == EchoMode::Password ? s.Value.size() : wordEndAfter(s.Value, s.Pos);
}

void apply(State& s, Action act) {
  // len is read before any edit, and each case uses it before it erases anything.
  const std::size_t len = s.Value.size();
  switch (act) {
    case Action::Right:
      s.Pos = std::min(s.Pos + 1, len);
      break;
    case Action::Left:
      s.Pos = s.Pos > 0 ? s.Pos - 1 : 0;
      break;
    case Action::WordRight:
      s.Pos = wordRight(s);
      break;
    case Action::WordLeft:
      s.Pos = wordLeft(s);
      break;
    case Action::Backspace:
      if (s.Pos > 0) {
        erase(s, s.Pos - 1, s.Pos);
      }
      break;
    case Action::Delete:
      if (s.Pos < len) {
        erase(s, s.Pos, s.Pos + 1);
      }
      break;
    case Action::DeleteWordBefore:
      erase(s, wordLeft(s), s.Pos);
      break;
    case Action::DeleteWordAfter:
      erase(s, s.Pos, wordRight(s));
      break;
    case Action::DeleteBefore:
      erase(s, 0, s.Pos);
      break;
    case Action::DeleteAfter:
      erase(s, s.Pos, len);
      break;
    case Action::Home:
      s.Pos = 0;
      break;
    case Action::End:
      s.Pos = len;
      break;
    case Action::Nothing:
      break;
  }
}

void appendGlyph(std::string& out, const State& s, char32_t rune) {
  appendDrawn(out, s.Echo == EchoMode::Password ? s.EchoChar : rune);
}

void appendSpaces(std::string& out, int cells) {
  if (cells > 0) {
    out.append(static_cast<std::size_t>(cells), ' ');
  }
}

// The placeholder, its first character under the cursor while focused.
void viewPlaceholder(std::string& out, const State& s) {
  // The cursor sits only on the placeholder's first character, and only while focused. Drawing
  // stops at the first glyph that does not fit.
  int cells = 0;
  for (std::size_t i = 0; i < s.Placeholder.size(); ++i) {
    std::string glyph;
    appendDrawn(glyph, s.Placeholder[i]);
    if (!appendCursorCell(out, cells, lineCells(s), glyph, drawnWidth(s.Placeholder[i]),
                          i == 0 && s.Focused)) {
      break;
    }
  }
  appendSpaces(out, lineCells(s) - cells);
}

void viewText(std::string& out, const State& s) {
  int cells = 0;
  // The loop runs one step past the end. That extra step draws a blank cursor cell, but only when
  // the cursor is at the end; otherwise the loop stops there.
  for (std::size_t i = s.Offset; i <= s.Value.size(); ++i) {
    const bool atEnd = i == s.Value.size();
    if (atEnd && i != s.Pos) {
      break;
    }
    std::string glyph = atEnd ? " " : "";
    if (!atEnd) {
      appendGlyph(glyph, s, s.Value[i]);
    }
    const int w = atEnd ? 1 : glyphWidth(s, s.Value[i]);
    // A false return means the glyph did not fit the line, so nothing further is drawn.
    if (!appendCursorCell(out, cells, lineCells(s), glyph, w, i == s.Pos && s.Focused)) {
      break;
    }
  }
  appendSpaces(out, lineCells(s) - cells);
}

}  // namespace

// Deriving from InputState completes the header's forward-declared State with the type the helpers
// above work on.
struct TextInput::State : InputState {};

TextInput::TextInput() = default;
TextInput::~TextInput() = default;
TextInput::TextInput(TextInput&&) noexcept = default;
TextInput& TextInput::operator=(TextInput&&) noexcept = default;

// The copy is deep: it gets its own state, and a null state stays null.
TextInput::TextInput(const TextInput& other)
    : state_(other.state_ ? std::make_unique<State>(*other.state_) : nullptr) {}

TextInput& TextInput::operator=(const TextInput& other) {
  if (this != &other) {
    state_ = other.state_ ? std::make_unique<State>(*other.state_) : nullptr;
  }
  return *this;
}

// Mutators go through here and allocate on first use. Const readers check state_ directly, so
// reading never creates state.
TextInput::State& TextInput::state() {
  if (!state_) {
    state_ = std::make_unique<State>();
  }
  return *state_;
}

void TextInput::SetValue(std::string_view value) {
  State& s = state();
  s.Value = decodeRunes(value);
  // The text is cut to the limit in case SetCharLimit came before this call.
  if (s.CharLimit > 0 && s.Value.size() > s.CharLimit) {
    s.Value.resize(s.CharLimit);
  }
  // Moving the cursor to the end and then calling fixOffset scrolls the line so the end of the
  // text is in view.
  s.Pos = s.Value.size();
  fixOffset(s);
}

std::string TextInput::Value() const {
  return state_ ? encodeRunes(state_->Value) : std::string();
}

void TextInput::SetPlaceholder(std::string_view placeholder) {
  state().Placeholder = decodeRunes(placeholder);
}

void TextInput::SetCharLimit(std::size_t limit) {
  State& s = state();
  s.CharLimit = limit;
  // The text never holds more than the limit, whatever order settings come in.
  if (limit > 0 && s.Value.size() > limit) {
    s.Value.resize(limit);
  }
  fixOffset(s);
}

void TextInput::SetWidth(int cells) {
  State& s = state();
  s.Width = std::max(cells, 1);  // one cell plus the cursor cell holds a wide character
  fixOffset(s);
}

void TextInput::SetEchoMode(EchoMode mode) {
  state().Echo = mode;
  // state() has just made sure the pointer exists, so *state_ is valid here.
  fixOffset(*state_);
}

void TextInput::SetEchoCharacter(char32_t echo) {
  state().EchoChar = echo;
  fixOffset(*state_);
}

void TextInput::SetPrompt(std::string_view prompt) {
  state().Prompt = decodeRunes(prompt);
}

void TextInput::Focus() {
  state().Focused = true;
}

void TextInput::Blur() {
  // Blurring an input that has no state does not create one.
  if (state_) {
    state_->Focused = false;
  }
}

bool TextInput::Focused() const {
  return state_ && state_->Focused;
}

std::size_t TextInput::Position() const {
  return state_ ? state_->Pos : 0;
}

void TextInput::SetPosition(std::size_t pos) {
  State& s = state();
  s.Pos = std::min(pos, s.Value.size());
  fixOffset(s);
}

void TextInput::Update(const term::KeyMsg& key) {
  if (!Focused()) {
    return;
  }
  // Focused() being true means state_ is non-null.
  State& s = *state_;
  if (key.Paste) {
    std::string text = key.Text;
    // A paste loses its CR and LF first, so the lines are joined together rather than split.
    // insert then drops any other control characters.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    insert(s, text);
  } else if (const auto* b = std::find_if(bindings.begin(), bindings.end(),
                                          [&](const Binding& x) { return x.Name == key.Name; });
             b != bindings.end()) {
    apply(s, b->Act);
  } else if (key.Kind == term::KeyKind::Runes && !key.Alt) {
    insert(s, key.Text);
  }
  rejoinCarriedBytes(s.Value, s.Pos);
  // Scrolling is fixed after every key, whichever branch ran, including keys that matched nothing.
  fixOffset(s);
}

std::string TextInput::View() const {
  // The cast picks the InputState base, so both branches of the conditional have the same type.
  const InputState& s = state_ ? static_cast<const InputState&>(*state_) : defaults();
  std::string out;
  for (const char32_t r : s.Prompt) {
    appendDrawn(out, r);
  }
  // An empty value with no placeholder goes to viewText, which draws just the cursor cell and
  // padding.
  if (s.Value.empty() && !s.Placeholder.empty()) {
    viewPlaceholder(out, s);
  } else {
    viewText(out, s);
  }
  return out;
}

}  // namespace dravont::widgets
