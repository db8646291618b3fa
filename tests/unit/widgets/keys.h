// Builders for key sequences in widget tests: "name" is a named key,
// T("abc") typed characters, P("...") a paste.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "style/style.h"
#include "term/key.h"

namespace dravont::widgets::testing {

struct Key {
  term::KeyMsg Msg;

  Key(const char* name) : Msg(term::NamedKey(name)) {}  // NOLINT: tables read better

  explicit Key(term::KeyMsg msg) : Msg(std::move(msg)) {}
};

inline Key T(std::string text) {
  return Key(term::RunesKey(std::move(text)));
}

inline Key Alt(std::string text) {
  return Key(term::RunesKey(std::move(text), true));
}

inline Key P(std::string text) {
  return Key(term::PasteKey(std::move(text)));
}

template <class Widget>
void Press(Widget& w, const std::vector<Key>& keys) {
  for (const Key& k : keys) {
    w.Update(k.Msg);
  }
}

// Pins the colour profile so views never depend on the machine's terminal.
class ProfileGuard {
 public:
  explicit ProfileGuard(style::Profile p)
      : saved_(style::CurrentProfile()), savedAttrs_(style::CurrentAttrs()) {
    style::SetProfile(p);
  }

  ProfileGuard(style::Profile p, style::Attrs attrs) : ProfileGuard(p) {
    style::SetProfile(p, attrs);
  }

  ~ProfileGuard() { style::SetProfile(saved_, savedAttrs_); }

 private:
  style::Profile saved_;
  style::Attrs savedAttrs_;
};

}  // namespace dravont::widgets::testing
