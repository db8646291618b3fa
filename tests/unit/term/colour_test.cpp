/*
 * Tests how the colour profile, attribute mask and need for plain mode are chosen from TERM,
 * COLORTERM and, when one was found, the terminal's capability entry.
 */
#include "term/colour.h"

#include <gtest/gtest.h>

namespace dravont::term {
namespace {

TEST(ProfileForTest, TermAndColorTermDecide) {
  using style::Profile;

  struct Case {
    const char* Term;
    const char* ColorTerm;
    Profile Want;
  };

  // COLORTERM truecolor or 24bit gives true colour, other values do not; a -256color name gives
  // 256 colours; vt100 gives none, as do dumb and an empty TERM even with truecolor; other names
  // fall back to 16.
  const Case cases[] = {
      {"xterm-256color", "truecolor", Profile::TrueColor},
      {"xterm", "24bit", Profile::TrueColor},
      {"xterm-256color", "", Profile::Ansi256},
      {"screen-256color", "yes", Profile::Ansi256},
      {"xterm", "", Profile::Ansi16},
      {"linux", "", Profile::Ansi16},
      {"screen", "", Profile::Ansi16},
      {"vt100", "", Profile::NoColor},
      {"dumb", "truecolor", Profile::NoColor},
      {"", "truecolor", Profile::NoColor},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileFor(c.Term, c.ColorTerm), c.Want) << c.Term << " / " << c.ColorTerm;
  }
}

TEST(ProfileForTest, AnEntryDecidesOverTheName) {
  using style::Profile;
  // Found marks an entry as read; a Caps without it stands for no entry, and the name decides.
  const Caps none{.Found = true};
  const Caps eight{.Found = true, .Colors = 8};
  const Caps sixteen{.Found = true, .Colors = 16};
  const Caps many{.Found = true, .Colors = 256};
  const Caps direct{.Found = true, .Colors = 256, .TrueColor = true};

  struct Case {
    const char* Name;
    const Caps& Entry;
    const char* Term;
    const char* ColorTerm;
    Profile Want;
  } cases[] = {
      {"no colours in the entry", none, "xterm-256color", "", Profile::NoColor},
      {"COLORTERM gives no colour to a terminal without any", none, "vt100", "truecolor",
       Profile::NoColor},
      {"8 colours", eight, "xterm", "", Profile::Ansi8},
      {"16 colours", sixteen, "xterm-16color", "", Profile::Ansi16},
      {"256 colours whatever the name", many, "alacritty", "", Profile::Ansi256},
      {"the entry says true colour", direct, "xterm-direct", "", Profile::TrueColor},
      {"COLORTERM says true colour", eight, "xterm", "24bit", Profile::TrueColor},
      {"no entry: the name rules", Caps{}, "xterm-256color", "", Profile::Ansi256},
      {"no entry, unknown name", Caps{}, "nosuchterm", "", Profile::Ansi16},
  };

  // A found entry's colour count rules over the name, and COLORTERM can raise an entry with some
  // colour to true colour but cannot give colour to one with none.
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileFor(c.Entry, c.Term, c.ColorTerm), c.Want) << c.Name;
  }
}

TEST(AttrsForTest, AnEntryGivesItsOwnAttributes) {
  using namespace style;

  struct Case {
    const char* Name;
    Caps Entry;
    const char* Term;
    Attrs Want;
  } cases[] = {
      {"every one",
       {.Found = true,
        .Bold = true,
        .Faint = true,
        .Italic = true,
        .Underline = true,
        .Reverse = true},
       "xterm",
       AllAttrs},
      {"no italic",
       {.Found = true, .Bold = true, .Underline = true, .Reverse = true},
       "screen",
       AttrBold | AttrUnderline | AttrReverse},
      {"none", {.Found = true}, "adm3a", 0},
      {"no entry, VT100 by name", {}, "vt220", AttrBold | AttrUnderline | AttrReverse},
      {"no entry, dumb", {}, "dumb", 0},
      {"no entry, unknown name", {}, "nosuchterm", AllAttrs},
  };

  // A found entry gives exactly its own flags; without one, vt220 gets bold, underline and
  // reverse, dumb gets none and an unknown name gets every attribute.
  for (const auto& c : cases) {
    EXPECT_EQ(AttrsFor(c.Entry, c.Term), c.Want) << c.Name;
  }
}

TEST(NeedsPlainModeTest, OnlyTerminalsThatCannotMoveTheCursor) {
  const Caps cup{.Found = true, .CursorAddress = true};
  const Caps noCup{.Found = true};

  struct Case {
    const char* Term;
    const Caps& Entry;
    bool Want;
  } cases[] = {
      {"dumb", noCup, true},     {"dumb", cup, true},   {"", Caps{}, true},
      {"glasstty", noCup, true}, {"xterm", cup, false}, {"nosuchterm", Caps{}, false},
  };

  // dumb needs plain mode even with cursor addressing, as do glasstty and an empty TERM; an
  // unknown name without an entry does not.
  for (const auto& c : cases) {
    EXPECT_EQ(NeedsPlainMode(c.Term, c.Entry), c.Want) << c.Term;
  }
}

}  // namespace
}  // namespace dravont::term
