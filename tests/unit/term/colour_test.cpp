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

}  // namespace
}  // namespace dravont::term
