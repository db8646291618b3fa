// SGR (Select Graphic Rendition) sequences for the parts of a styled block that
// take only one colour: the padding's background and the border's foreground.
// Each follows the current colour profile and is empty when there is nothing to
// set, so callers can skip the matching reset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "style/style.h"

namespace dravont::style {

// "\x1b[48;5;Nm" (or its 16-colour form) for `colour`; empty without a colour
// or under NoColor.
std::string backgroundSequence(std::optional<Color> colour);

// "\x1b[38;5;Nm" (or its 16-colour form) for `colour`; empty without a colour
// or under NoColor.
std::string foregroundSequence(std::optional<Color> colour);

// "\x1b[7m" for a style whose bar shows in reverse video because the terminal
// has no colours (Style::MonoReverse); empty otherwise.
std::string monoBarSequence(const Style& style);

// True for the sequences that clear every attribute: "\x1b[0m" and "\x1b[m".
bool isResetSequence(std::string_view escape);

// True for an SGR sequence ("\x1b[" ... "m").
bool isSgrSequence(std::string_view escape);

}  // namespace dravont::style
