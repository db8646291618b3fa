#include "style/sgr.h"

#include <charconv>

#include "style/palette.h"

namespace dravont::style {

namespace {

enum class Layer { Foreground, Background };

void appendNumber(std::string& params, int n) {
  if (!params.empty()) {
    params += ';';
  }
  char buf[8];
  const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
  params.append(buf, end);
}

// The 16-colour codes: 30-37/90-97 set the foreground, 40-47/100-107 the
// background, the second range for the bright half of the basic colours.
int basicCode(Layer layer, std::uint8_t basic) {
  const int base = layer == Layer::Foreground ? 30 : 40;
  return basic < 8 ? base + basic : base + 60 + (basic - 8);
}

void appendColour(std::string& params, Layer layer, Color colour, Profile profile) {
  if (profile == Profile::Ansi8) {
    appendNumber(params, basicCode(layer, nearestNormal(colour.Index)));
    return;
  }
  if (profile == Profile::Ansi16) {
    appendNumber(params, basicCode(layer, nearestBasic(colour.Index)));
    return;
  }
  // Full-colour terminals also understand palette indexes, and the theme is
  // defined in them, so both profiles write the index itself.
  appendNumber(params, layer == Layer::Foreground ? 38 : 48);
  appendNumber(params, 5);
  appendNumber(params, colour.Index);
}

std::string wrapParams(const std::string& params) {
  if (params.empty()) {
    return {};
  }
  return "\x1b[" + params + "m";
}

std::string colourSequence(Layer layer, std::optional<Color> colour) {
  const Profile profile = CurrentProfile();
  if (!colour || profile == Profile::NoColor) {
    return {};
  }
  std::string params;
  appendColour(params, layer, *colour, profile);
  return wrapParams(params);
}

// The attribute codes, each written only where the terminal shows it: a code
// it lacks would show as something else (screen draws italic as reverse).
void appendAttrs(std::string& params, const Style& style, Profile profile) {
  struct AttrCode {
    bool Wanted;
    Attrs Attr;
    int Code;
  };

  const bool reverse = style.Reverse || (style.MonoReverse && profile == Profile::NoColor);
  const AttrCode codes[] = {
      {style.Bold, AttrBold, 1},     {style.Faint, AttrFaint, 2},
      {style.Italic, AttrItalic, 3}, {style.Underline, AttrUnderline, 4},
      {reverse, AttrReverse, 7},
  };
  const Attrs shown = CurrentAttrs();
  for (const AttrCode& c : codes) {
    if (c.Wanted && (shown & c.Attr) != 0) {
      appendNumber(params, c.Code);
    }
  }
}

}  // namespace

std::string OpenSequence(const Style& style) {
  const Profile profile = CurrentProfile();
  std::string params;
  appendAttrs(params, style, profile);
  if (profile == Profile::NoColor) {
    return wrapParams(params);
  }
  if (style.Foreground) {
    appendColour(params, Layer::Foreground, *style.Foreground, profile);
  }
  if (style.Background) {
    appendColour(params, Layer::Background, *style.Background, profile);
  }
  return wrapParams(params);
}

std::string monoBarSequence(const Style& style) {
  if (!style.MonoReverse || CurrentProfile() != Profile::NoColor || !Shows(AttrReverse)) {
    return {};
  }
  return "\x1b[7m";  // reverse video on
}

std::string backgroundSequence(std::optional<Color> colour) {
  return colourSequence(Layer::Background, colour);
}

std::string foregroundSequence(std::optional<Color> colour) {
  return colourSequence(Layer::Foreground, colour);
}

bool isResetSequence(std::string_view escape) {
  return escape == "\x1b[0m" || escape == "\x1b[m";
}

bool isSgrSequence(std::string_view escape) {
  return escape.size() >= 3 && escape.substr(0, 2) == "\x1b[" && escape.back() == 'm';
}

}  // namespace dravont::style
