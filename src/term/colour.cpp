#include "term/colour.h"

namespace dravont::term {

namespace {

bool colorTermSaysTrueColor(std::string_view colorTerm) {
  return colorTerm == "truecolor" || colorTerm == "24bit";
}

// The VT100 and its close kin had no colour at all.
bool isVt100Family(std::string_view term) {
  return term == "vt100" || term == "vt102" || term == "vt220";
}

}  // namespace

style::Profile ProfileFor(std::string_view term, std::string_view colorTerm) {
  if (term == "dumb" || term.empty()) {
    return style::Profile::NoColor;
  }
  if (colorTermSaysTrueColor(colorTerm)) {
    return style::Profile::TrueColor;
  }
  if (term.ends_with("256color")) {
    return style::Profile::Ansi256;
  }
  if (isVt100Family(term)) {
    return style::Profile::NoColor;
  }
  return style::Profile::Ansi16;
}

style::Profile ProfileFor(const Caps& caps, std::string_view term, std::string_view colorTerm) {
  if (!caps.Found) {
    return ProfileFor(term, colorTerm);
  }
  if (caps.Colors < 8) {
    return style::Profile::NoColor;
  }
  // COLORTERM is how terminals announce true colour under a TERM of the 256-
  // or 8-colour kind, but it cannot give colours to a terminal without any.
  if (caps.TrueColor || colorTermSaysTrueColor(colorTerm)) {
    return style::Profile::TrueColor;
  }
  if (caps.Colors >= 256) {
    return style::Profile::Ansi256;
  }
  return caps.Colors >= 16 ? style::Profile::Ansi16 : style::Profile::Ansi8;
}

style::Attrs AttrsFor(const Caps& caps, std::string_view term) {
  if (!caps.Found) {
    if (term == "dumb" || term.empty()) {
      return 0;
    }
    if (isVt100Family(term)) {
      return style::AttrBold | style::AttrUnderline | style::AttrReverse;
    }
    return style::AllAttrs;
  }
  style::Attrs attrs = 0;
  attrs |= caps.Bold ? style::AttrBold : 0;
  attrs |= caps.Faint ? style::AttrFaint : 0;
  attrs |= caps.Italic ? style::AttrItalic : 0;
  attrs |= caps.Underline ? style::AttrUnderline : 0;
  attrs |= caps.Reverse ? style::AttrReverse : 0;
  return attrs;
}

}  // namespace dravont::term
