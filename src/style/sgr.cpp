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

}  // namespace

std::string OpenSequence(const Style& style) {
  const Profile profile = CurrentProfile();
  if (profile == Profile::NoColor) {
    return {};
  }
  std::string params;
  if (style.Bold) {
    appendNumber(params, 1);
  }
  if (style.Faint) {
    appendNumber(params, 2);
  }
  if (style.Italic) {
    appendNumber(params, 3);
  }
  if (style.Underline) {
    appendNumber(params, 4);
  }
  if (style.Reverse) {
    appendNumber(params, 7);
  }
  if (style.Foreground) {
    appendColour(params, Layer::Foreground, *style.Foreground, profile);
  }
  if (style.Background) {
    appendColour(params, Layer::Background, *style.Background, profile);
  }
  return wrapParams(params);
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
